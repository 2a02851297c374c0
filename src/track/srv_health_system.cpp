#include "track/srv_health_system.h"

#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

void SRV_HealthSystem::HealthFeature::Reflect(engine::RecordBuilder<HealthFeature>& r) {
  r.Field("name", &HealthFeature::name)
      .Field("health", &HealthFeature::health)
      .Field("reductionOverThrottle", &HealthFeature::reductionOverThrottle)
      .Field("reductionOverVelocity", &HealthFeature::reductionOverVelocity)
      .Field("reductionOverStruggle", &HealthFeature::reductionOverStruggle)
      .Field("reductionOverBrakes", &HealthFeature::reductionOverBrakes)
      .Field("effectOnPower", &HealthFeature::effectOnPower)
      .Field("effectOnBrakes", &HealthFeature::effectOnBrakes)
      .Field("fullCost", &HealthFeature::fullCost);
}

ENGINE_REGISTER(SRV_HealthSystem) {
  t.Field("parentSRV", &SRV_HealthSystem::parentSRV)
      .Field("healthFeatures", &SRV_HealthSystem::healthFeatures)
      .Field("helth", &SRV_HealthSystem::helth)
      .Field("helth_power", &SRV_HealthSystem::helth_power)
      .Field("helth_brakes", &SRV_HealthSystem::helth_brakes);
  t.Method("LoadHealthData", &SRV_HealthSystem::LoadHealthData);
  t.Method("SaveHealthData", &SRV_HealthSystem::SaveHealthData);
  t.Method("RepairFeature", &SRV_HealthSystem::RepairFeature);
}

float SRV_HealthSystem::HealthFeature::currentCost() const { return 0; }
void SRV_HealthSystem::Start() {}
void SRV_HealthSystem::Update() {}
void SRV_HealthSystem::LoadHealthData() {}
void SRV_HealthSystem::SaveHealthData() {}
void SRV_HealthSystem::RepairFeature(int) {}
bool SRV_HealthSystem::DoesNeedRepair() const { return false; }
void SRV_HealthSystem::CalculateHealth() {}

}  // namespace Ostrevan::Kestrune
