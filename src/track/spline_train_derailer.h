#pragma once
// A vehicle's derailment watcher. It arms a few seconds after start; once
// armed, Derail takes the vehicle off the track and out of its train.
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/data/template_ref.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"
#include "track/upper_ref.h"

class RandomSoundPlayer;

namespace Ostrevan::Kestrune {

class SplineRailwayVehicle;

class SplineTrainDerailer : public engine::Component {
  ENGINE_COMPONENT(SplineTrainDerailer, engine::Component, "Ostrevan.Kestrune.SplineTrainDerailer")
 public:
  float minForce = 10;  // N s, collision impulse above which a hit by a rigid body derails
  bool isActive = false;  // no unit: armed; false before arming and after derailing
  bool Derailed = false;  // no unit: the vehicle has derailed, for good
  float activateDelay = 3;  // s of scaled time after start before arming
  float minAngleVelocityToDerail = 100;  // not read, so no unit; kept for the scene data
  float minAngleVelocityToDerailConnected = 100;  // not read, so no unit; kept for the scene data
  float ang = 0;  // not read, so no unit; kept for the scene data
  // The crash effect spawned at every contact of the wreck, and its sound.
  engine::Template<engine::GameObject> derailFX;  // no unit: crash effect template
  UpperRef<::RandomSoundPlayer> sfx;  // no unit: crash sound player
  engine::Event<> onDerail;  // no unit: raised once, after the vehicle has left its train
  // The curve radius in metres under the vehicle, and the square root of it
  // from which the curve speed limits are taken.
  float radiusOfCurvature = 0;  // m; cache, refreshed every frame
  float cant = 0;  // not read, so no unit; kept for the scene data
  float maxSpeed = 0;  // m/s; cache of sqrt(radius in m) taken as a speed on purpose

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;
  void Derail(const std::string& _reason, engine::Vector3 _angularVelocity);

  // The reason of the derailment, empty while on the track.
  const std::string& reason() const { return reason_; }

 private:
  engine::Routine Arm();
  engine::Routine StopVehicle();
  float CalculateRadiusOfCurvature() const;

  engine::Ref<SplineRailwayVehicle> srv;  // no unit: the vehicle on the same object
  engine::Ref<engine::Rigidbody> rb;  // no unit: the vehicle's rigid body
  mutable engine::RefCache<SplineRailwayVehicle> srvCache_;  // no unit: look-up of srv for every frame
  std::string reason_;  // no unit: the derail reason, "" while on the track
};

}  // namespace Ostrevan::Kestrune
