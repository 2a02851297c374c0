/*
 * Registers the vehicle view and, during static initialisation, installs the freight hook that
 * stores the unloading flag in a vehicle's srvView. A vehicle without a view ignores the flag.
 */
#include "driving/spline_railway_vehicle_view.h"

#include "freight/freight_hooks.h"
#include "platform/data/reflect.h"
#include "track/spline_railway_vehicle.h"
#include "track/upper_ref_codec.h"

namespace Ostrevan::Kestrune {
ENGINE_REGISTER(SplineRailwayVehicleView) { t.Field("isUnloading", &SplineRailwayVehicleView::isUnloading); }
static const bool kVehiclesReachViews = [] {
  ProvideUpperRef<SplineRailwayVehicleView>();
  FreightHooks::setUnloading = [](SplineRailwayVehicle& vehicle, bool unloading) {
    if (SplineRailwayVehicleView* view = vehicle.srvView.get()) view->isUnloading = unloading;
  };
  return true;
}();
}  // namespace Ostrevan::Kestrune
