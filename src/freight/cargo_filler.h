#pragma once
// A bulk loader of an industry: a trigger over the track that takes the car
// standing in it as its target and fills it (a loader) or drains it (an
// unloader) one car at a time, pays the industry's receiver for what an
// unloader takes out, and drives its effects, sound, conveyor and hatch.
// It works only while its panel has it active.
#include <cstdint>
#include <vector>

#include "economy/cargo_type.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/media/audio.h"
#include "platform/media/rendering.h"
#include "track/upper_ref.h"

class FactoryInfo;
class InGameFinancialsCargoReciever;
class UVOffsetMover;

namespace Ostrevan::Kestrune {

class CargoFiller_PipeConnector;
class WagonCargo;

class CargoFiller : public engine::Component {
  ENGINE_COMPONENT(CargoFiller, engine::Component, "Ostrevan.Kestrune.CargoFiller")
 public:
  bool autoFill = false;  // no unit: fill without the hold button, as the panel's toggle says
  bool isActive = false;  // no unit: the panel has the loader working
  engine::Ref<::FactoryInfo> factoryInfo;  // no unit: the industry, titles the panel and prompt
  engine::Ref<WagonCargo> targetWagon;  // no unit: the car being served, or none
  engine::Ref<CargoFiller_PipeConnector> pipeConnector;  // no unit: optional pipes
  engine::Ref<engine::Transform> ui3dcPos;  // no unit: where the industry's icon floats
  engine::Ref<engine::GameObject> virCam;  // no unit: the industry's camera, optional
  bool isFilling = false;  // no unit: filling or draining is switched on
  bool canFill = false;  // no unit: a target is present and not yet full (empty, unloading)
  bool load = true;  // no unit: a loader; false for an unloader
  bool openCoveredHopperHatch = false;  // no unit: opens a covered hopper's hatch
  CargoType cargoType = CargoType::Coal;  // no unit: the cargo handled
  float fillingSpeed = 0.4f;  // full cars per s
  float leftOverSpeed = 0.4f;  // spill pile height scale per s
  engine::Ref<engine::ParticleSystem> fillingFX;  // no unit: the single filling effect, optional
  std::vector<engine::Ref<engine::ParticleSystem>> fillingFXes;  // no unit: one effect per car pipe point
  engine::Ref<engine::ParticleSystem> blowFX;  // no unit: the dust effect
  float leftOverAmount = 0;  // no unit: the spill pile's height scale
  engine::Ref<engine::Transform> leftOver;  // no unit: the spill pile, optional
  engine::Ref<::InGameFinancialsCargoReciever> cargoReciever;  // no unit: the payment point of an unloader
  engine::Ref<engine::AudioSource> fillingSFX;  // no unit
  UpperRef<::UVOffsetMover> conveyerBelt;  // no unit: the scrolling conveyor, optional
  bool exitWhenLoaded = false;  // no unit: close the panel once the driven train is full
  bool exitWhenUnLoaded = false;  // no unit: close the panel once the driven train is empty
  bool activateSrvViewUnloading = false;  // no unit: the car's view rocks while drained

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  void SetActive(bool active);
  // The hold button: pressed true, released false.
  void SetFilling(bool _enable);
  void ConnectPipes();

  // What the loader has moved of the current target since it became the
  // target (fraction of a full car), its fill then, and whether it has
  // been paid for.
  float MovedFraction() const { return currentCargoDelta; }
  float FillAtEntry() const { return originalCargoAmount; }
  bool Settled() const { return receivedCargo; }

 private:
  engine::Routine CheckAllTrain();
  engine::Routine Deactivate();
  void StopEffects();
  void SetPipeEffects(bool emit);
  void SetUnloading(bool unloading);
  // The bookkeeping of a car that has just become the target.
  void ResetBookkeeping(const WagonCargo& car);
  // The target stops being served: paid once for what was moved, unless
  // it has been paid already.
  void Settle(const WagonCargo& car);
  void Pay(const WagonCargo& car, float fraction);
  // Each kind of fault is warned about once per loader.
  void WarnOnce(unsigned fault, const char* text);

  float currentCargoDelta = 0;  // fraction of a full car moved since the target entered
  bool fxEnabled = false;  // no unit: the filling effects emit
  bool receivedCargo = false;  // no unit: the current target has been paid for
  float originalCargoAmount = 0;  // fraction 0..1: the target's fill when it became the target
  bool checkingForAllTrain = false;  // no unit: a whole-train check is pending
  engine::RoutineHandle deactivation;  // no unit: the pending deactivation routine
  unsigned warned = 0;  // no unit: bit per fault already warned about
};

// Movable pipe ends that snap onto the pipe points of a standing car; a
// loader with pipes fills only while they are connected.
class CargoFiller_PipeConnector : public engine::Component {
  ENGINE_COMPONENT(CargoFiller_PipeConnector, engine::Component, "Ostrevan.Kestrune.CargoFiller_PipeConnector")
 public:
  float maxVelocity = 0.1f;  // m/s: pipes connect only below this speed
  bool connected = false;  // no unit
  engine::Ref<WagonCargo> wagon;  // no unit: the car handed over by the loader, or none
  std::vector<engine::Ref<engine::Transform>> pipes;  // no unit: the movable pipe ends

  void Start() override;
  void LateUpdate() override;
  void ConnectPipes();
  void DisconnectPipes();

  // |velocity| of the car's vehicle in m/s; 0 without a car or vehicle.
  float WagonSpeed() const;

 private:
  std::vector<engine::Vector3> originalPoses;  // m, world: each pipe's position at start
  std::vector<bool> occipied;  // no unit: the pipe sits on a pipe point
  bool warnedNoPipes = false;  // no unit
};

}  // namespace Ostrevan::Kestrune
