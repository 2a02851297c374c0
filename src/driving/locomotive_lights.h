/*
 * Declares a component type without data that other components can reference.
 */
#pragma once
// A locomotive's lamps.
#include "platform/core/component.h"


class LocomotiveLights : public engine::Component {
  ENGINE_COMPONENT(LocomotiveLights, engine::Component, "LocomotiveLights")
};

