#pragma once
// A buffer stop at a track end: holds a slow train, and breaks loose when a
// coupler hits it at its limit or faster.
#include "platform/core/component.h"
#include "platform/physics/physics.h"

namespace Ostrevan::Kestrune {

class SplineRailwayBuffer : public engine::Component {
  ENGINE_COMPONENT(SplineRailwayBuffer, engine::Component, "Ostrevan.Kestrune.SplineRailwayBuffer")
 public:
  float maxVelocity = 1;  // m/s; a hit at this speed or above breaks the stop loose

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;

  engine::Rigidbody* Body() const { return rb.get(); }

 private:
  engine::Ref<engine::Rigidbody> rb;  // no unit: the stop's own rigid body, found at start
};

}  // namespace Ostrevan::Kestrune
