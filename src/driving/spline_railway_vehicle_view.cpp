#include "driving/spline_railway_vehicle_view.h"

#include "platform/data/reflect.h"

namespace Ostrevan::Kestrune {
ENGINE_REGISTER(SplineRailwayVehicleView) {}
}  // namespace Ostrevan::Kestrune
