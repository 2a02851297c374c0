#pragma once
// The HUD's lights panel, pointed at the driven locomotive's lamps.
#include "driving/locomotive_lights.h"
#include "platform/core/component.h"

class LocomotiveLightsUI : public engine::Component {
  ENGINE_COMPONENT(LocomotiveLightsUI, engine::Component, "LocomotiveLightsUI")
 public:
  engine::Ref<LocomotiveLights> target;  // no unit: the lamps the panel switches; absent: the panel does nothing
};
