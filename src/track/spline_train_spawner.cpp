#include "track/spline_train_spawner.h"

#include "track/spline_railway_vehicle.h"
#include "track/spline_reference.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(SplineTrainSpawner) {
  t.Field("spline", &SplineTrainSpawner::spline)
      .Field("physicalPositionOnSpline", &SplineTrainSpawner::physicalPositionOnSpline)
      .Field("spawnOnStart", &SplineTrainSpawner::spawnOnStart)
      .Field("activateControls", &SplineTrainSpawner::activateControls)
      .Field("vehicles", &SplineTrainSpawner::vehicles)
      .Field("reverse", &SplineTrainSpawner::reverse);
  t.Method("Spawn", &SplineTrainSpawner::Spawn);
}

void SplineTrainSpawner::Start() {}
void SplineTrainSpawner::Spawn() {}

}  // namespace Ostrevan::Kestrune
