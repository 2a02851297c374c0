#pragma once
// A railcar's load.
#include "platform/component.h"

namespace Ostrevan::Kestrune {

class WagonCargo : public engine::Component {
  ENGINE_COMPONENT(WagonCargo, engine::Component, "Ostrevan.Kestrune.WagonCargo")
};

}  // namespace Ostrevan::Kestrune
