#include "driving/spline_railway_vehicle_view.h"

#include "platform/data/reflect.h"
#include "track/upper_ref_codec.h"

namespace Ostrevan::Kestrune {
ENGINE_REGISTER(SplineRailwayVehicleView) {}
static const bool kVehiclesReachViews = ProvideUpperRef<SplineRailwayVehicleView>();
}  // namespace Ostrevan::Kestrune
