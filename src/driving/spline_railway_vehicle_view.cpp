#include "driving/spline_railway_vehicle_view.h"

#include "platform/data/serialize.h"
#include "track/upper_ref.h"

namespace Ostrevan::Kestrune {
ENGINE_REGISTER(SplineRailwayVehicleView) {}
static const bool kVehiclesReachViews = ProvideUpperRef<SplineRailwayVehicleView>();
}  // namespace Ostrevan::Kestrune
