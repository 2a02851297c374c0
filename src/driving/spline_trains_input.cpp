#include "driving/spline_trains_input.h"

#include "platform/serialize.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

engine::Ref<SplineTrainsInput> SplineTrainsInput::Instance;

ENGINE_REGISTER(SplineTrainsInput) {
  t.Field("targetLocomotive", &SplineTrainsInput::targetLocomotive);
  t.Method("SetupLoco", &SplineTrainsInput::SetupLoco);
  t.Method("CheckEngine", &SplineTrainsInput::CheckEngine);
}

void SplineTrainsInput::Awake() { Instance = this; }

void SplineTrainsInput::SetupLoco(SplineRailwayVehicle* _locomotive) {
  if (!_locomotive) return;
  targetLocomotive = _locomotive;
}

void SplineTrainsInput::CheckEngine() {}

}  // namespace Ostrevan::Kestrune
