#include "track/spline_train_wheel.h"

#include "platform/serialize.h"
#include "track/spline_bogie.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(SplineTrainWheel) {
  t.Field("bogie", &SplineTrainWheel::bogie)
      .Field("multiplier", &SplineTrainWheel::multiplier)
      .Field("sparks", &SplineTrainWheel::sparks);
}

void SplineTrainWheel::Start() {}
void SplineTrainWheel::FixedUpdate() {}
void SplineTrainWheel::LateUpdate() {}

}  // namespace Ostrevan::Kestrune
