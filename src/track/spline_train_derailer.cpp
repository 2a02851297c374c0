#include "track/spline_train_derailer.h"

#include "platform/serialize.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(SplineTrainDerailer) {
  t.Field("minForce", &SplineTrainDerailer::minForce)
      .Field("isActive", &SplineTrainDerailer::isActive)
      .Field("Derailed", &SplineTrainDerailer::Derailed)
      .Field("activateDelay", &SplineTrainDerailer::activateDelay)
      .Field("onDerail", &SplineTrainDerailer::onDerail);
}

void SplineTrainDerailer::Start() {}
void SplineTrainDerailer::Derail(const std::string&, engine::Vector3) {}
engine::Routine SplineTrainDerailer::Arm() { co_return; }

}  // namespace Ostrevan::Kestrune
