#pragma once
// The body sway of a vehicle.
#include "platform/core/component.h"

namespace Ostrevan::Kestrune {

class SplineRailwayVehicleView : public engine::Component {
  ENGINE_COMPONENT(SplineRailwayVehicleView, engine::Component, "Ostrevan.Kestrune.SplineRailwayVehicleView")
};

}  // namespace Ostrevan::Kestrune
