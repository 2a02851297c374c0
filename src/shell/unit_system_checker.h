#pragma once
// A marker a scene may carry next to its settings applier; it does nothing.
#include "platform/core/component.h"

class UnitSystemChecker : public engine::Component {
  ENGINE_COMPONENT(UnitSystemChecker, engine::Component, "UnitSystemChecker")
};
