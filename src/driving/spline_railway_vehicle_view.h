#pragma once
// The body sway of a vehicle.
#include "platform/core/component.h"

namespace Ostrevan::Kestrune {

class SplineRailwayVehicleView : public engine::Component {
  ENGINE_COMPONENT(SplineRailwayVehicleView, engine::Component, "Ostrevan.Kestrune.SplineRailwayVehicleView")
 public:
  bool isUnloading = false;  // no unit: a bulk unloader drains the vehicle's car this frame
};

}  // namespace Ostrevan::Kestrune
