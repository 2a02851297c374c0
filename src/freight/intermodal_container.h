#pragma once
// One intermodal container. So far only what the container car needs: its
// weight, the stack it sits on, and its wreck when the car derails.
#include "platform/core/component.h"
#include "platform/math/math.h"

namespace Ostrevan::Kestrune {

class IntermodalContainerStacker;

class IntermodalContainer : public engine::Component {
  ENGINE_COMPONENT(IntermodalContainer, engine::Component, "Ostrevan.Kestrune.IntermodalContainer")
 public:
  int weight = 0;  // t, whole tons
  engine::Ref<IntermodalContainerStacker> parentStacker;  // no unit: the stack it sits on, or none
  bool destroyed = false;  // no unit: it fell as a wreck
  engine::Vector3 wreckVelocity;  // m/s, world: what it was thrown with

  // The container leaves its stack and falls as a wreck with `_vel`.
  void Derail(engine::Vector3 _vel);
};

}  // namespace Ostrevan::Kestrune
