#include "track/spline_trains_manager.h"

#include "platform/serialize.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

engine::Ref<SplineTrainsManager> SplineTrainsManager::instance;

ENGINE_REGISTER(SplineTrainsManager) {
  t.Field("DragCoefficient", &SplineTrainsManager::DragCoefficient)
      .Field("brakeMultipier", &SplineTrainsManager::brakeMultipier)
      .Field("saftyCheck", &SplineTrainsManager::saftyCheck)
      .Field("slopeMultiplier", &SplineTrainsManager::slopeMultiplier)
      .Field("allSRVs", &SplineTrainsManager::allSRVs);
  t.Method("OnSRVCoupled", &SplineTrainsManager::OnSRVCoupled);
  t.Method("CheckTrainPosSafety", &SplineTrainsManager::CheckTrainPosSafety);
  t.Method("ConfigureLeadEngine", &SplineTrainsManager::ConfigureLeadEngine);
}

void SplineTrainsManager::Train::AddVehicle(SplineRailwayVehicle*) {}
void SplineTrainsManager::Train::SetVelocity(float) {}
void SplineTrainsManager::Train::SetAverageVelocity() {}
void SplineTrainsManager::Awake() {}
void SplineTrainsManager::Start() {}
void SplineTrainsManager::Update() {}
void SplineTrainsManager::OnSRVCoupled() {}
void SplineTrainsManager::AddSRV(const std::vector<SplineRailwayVehicle*>&) {}
void SplineTrainsManager::RemoveSRV(SplineRailwayVehicle*) {}
std::shared_ptr<SplineTrainsManager::Train> SplineTrainsManager::GetTrain(const SplineRailwayVehicle*) const { return nullptr; }
int SplineTrainsManager::GetTrainID(const SplineRailwayVehicle*) const { return -1; }
void SplineTrainsManager::ConfigureLeadEngine(SplineRailwayVehicle*) {}
std::vector<std::shared_ptr<SplineTrainsManager::Train>> SplineTrainsManager::OrganizeTrains(
    const std::vector<engine::Ref<SplineRailwayVehicle>>&) {
  return {};
}
void SplineTrainsManager::CheckTrainPosSafety() {}
engine::Routine SplineTrainsManager::TrainSaftyCheck() { co_return; }

}  // namespace Ostrevan::Kestrune
