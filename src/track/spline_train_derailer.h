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

class RandomSoundPlayer;

namespace Ostrevan::Kestrune {

class SplineRailwayVehicle;

class SplineTrainDerailer : public engine::Component {
  ENGINE_COMPONENT(SplineTrainDerailer, engine::Component, "Ostrevan.Kestrune.SplineTrainDerailer")
 public:
  float minForce = 10;
  bool isActive = false;
  bool Derailed = false;
  float activateDelay = 3;
  float minAngleVelocityToDerail = 100;
  float minAngleVelocityToDerailConnected = 100;
  float ang = 0;
  // The crash effect spawned at every contact of the wreck, and its sound.
  engine::Template<engine::GameObject> derailFX;
  engine::Ref<::RandomSoundPlayer> sfx;
  engine::Event<> onDerail;
  // The curve radius in metres under the vehicle, and the square root of it
  // from which the curve speed limits are taken.
  float radiusOfCurvature = 0;
  float cant = 0;
  float maxSpeed = 0;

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

  engine::Ref<SplineRailwayVehicle> srv;
  engine::Ref<engine::Rigidbody> rb;
  std::string reason_;
};

}  // namespace Ostrevan::Kestrune
