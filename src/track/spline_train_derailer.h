#pragma once
// A vehicle's derailment watcher. It arms a few seconds after start; once
// armed, Derail takes the vehicle off the track and out of its train.
#include <string>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace Ostrevan::Kestrune {

class SplineRailwayVehicle;

class SplineTrainDerailer : public engine::Component {
  ENGINE_COMPONENT(SplineTrainDerailer, engine::Component, "Ostrevan.Kestrune.SplineTrainDerailer")
 public:
  float minForce = 10;
  bool isActive = false;
  bool Derailed = false;
  float activateDelay = 3;
  engine::Event<> onDerail;

  void Start() override;
  void Derail(const std::string& _reason, engine::Vector3 _angularVelocity);

  // The reason of the derailment, empty while on the track.
  const std::string& reason() const { return reason_; }

 private:
  engine::Routine Arm();
  engine::Ref<SplineRailwayVehicle> srv;
  std::string reason_;
};

}  // namespace Ostrevan::Kestrune
