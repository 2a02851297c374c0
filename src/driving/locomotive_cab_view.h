#pragma once
// The interior of a locomotive's cab.
#include "platform/core/component.h"

namespace Ostrevan::Kestrune {

class LocomotiveCabView : public engine::Component {
  ENGINE_COMPONENT(LocomotiveCabView, engine::Component, "Ostrevan.Kestrune.LocomotiveCabView")
};

}  // namespace Ostrevan::Kestrune
