/*
 * Wears down a vehicle's named features frame by frame and turns what is left into three means
 * that are copied onto the vehicle. Start reads the stored health; Update then lowers it from
 * speed, throttle and brake through CalculateHealth, or reports full health for a vehicle without
 * an id. The wear stays in memory until SaveHealthData passes it to the preference store, which
 * RepairFeature also does. Loading and saving build the same key from vehicle id and feature name,
 * so a change to either loses the link to the stored value.
 */
#include "track/srv_health_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/store/prefs.h"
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

namespace {

// A vehicle that is not in the scene any more counts as one with no id: its
// keys get an empty id part, which no owned vehicle reads.
std::string HealthKey(const SplineRailwayVehicle* vehicle, const std::string& featureName) {
  // Id "A7" and feature "Brakes" give SRV_Health_A7_Brakes. The features of one vehicle need
  // distinct names, or they share one stored value.
  return "SRV_Health_" + (vehicle ? vehicle->uniqePrefID : std::string()) + "_" + featureName;
}

// The mean of a group; a group without members (no feature at all, or none
// that acts on power or brakes) counts as healthy rather than 0 / 0.
float Mean(float sum, int count) { return count > 0 ? sum / static_cast<float>(count) : 1.0f; }

}  // namespace

// At fullCost 200 and health 0.75 the repair costs 200 - 150 = 50.
float SRV_HealthSystem::HealthFeature::currentCost() const { return fullCost - fullCost * health; }

void SRV_HealthSystem::Awake() {
  if (!parentSRV) parentSRV = GetComponentInParent<SplineRailwayVehicle>(true);
}

void SRV_HealthSystem::Start() { LoadHealthData(); }

void SRV_HealthSystem::Update() {
  SplineRailwayVehicle* vehicle = parentCache_.Get(parentSRV);
  if (vehicle && !vehicle->uniqePrefID.empty()) {
    CalculateHealth();
    return;
  }
  // Vehicles the player does not own never wear.
  helth = helth_power = helth_brakes = 1;
  if (vehicle) vehicle->health = vehicle->health_power = vehicle->health_brakes = 1;
}

void SRV_HealthSystem::LoadHealthData() {
  // The keys take the id as it is now, so it must be set before Start; an id set later needs
  // another LoadHealthData.
  const SplineRailwayVehicle* vehicle = parentSRV.get();
  for (HealthFeature& f : healthFeatures) f.health = engine::PlayerPrefs::GetFloat(HealthKey(vehicle, f.name), 1.0f);
}

void SRV_HealthSystem::SaveHealthData() {
  // The store reaches the disk at its next flush, after a delivery payment.
  const SplineRailwayVehicle* vehicle = parentSRV.get();
  for (const HealthFeature& f : healthFeatures) engine::PlayerPrefs::SetFloat(HealthKey(vehicle, f.name), f.health);
}

void SRV_HealthSystem::RepairFeature(int _id) {
  if (_id < 0 || static_cast<size_t>(_id) >= healthFeatures.size()) {
    engine::Log::Warning("RepairFeature: no health feature " + std::to_string(_id), this);
    return;
  }
  healthFeatures[static_cast<size_t>(_id)].health = 1;
  // Stores the whole list, so the other features' wear so far is kept too. The means follow at the
  // next CalculateHealth.
  SaveHealthData();
}

bool SRV_HealthSystem::DoesNeedRepair() const {
  // Strictly below: a feature at exactly 0.8f asks for no repair, and an empty list gives false.
  return std::any_of(healthFeatures.begin(), healthFeatures.end(),
                     [](const HealthFeature& f) { return f.health < 0.8f; });
}

void SRV_HealthSystem::CalculateHealth() {
  SplineRailwayVehicle* vehicle = parentSRV.get();
  if (!vehicle) return;
  const float v = std::abs(vehicle->velocity);
  const float t = std::abs(vehicle->throttle);
  const float b = vehicle->brake;
  const float dt = engine::Time::deltaTime();
  // Negative, so that adding a term below lowers the health.
  const float k = -multiplierNum;

  float sum = 0, powerSum = 0, brakeSum = 0;
  int powerCount = 0, brakeCount = 0;
  for (HealthFeature& f : healthFeatures) {
    // Brakes held at a standstill cost nothing, as v is 0. With b 0.5, v 10 and rate 2, one second
    // takes 0.5 * 10 * 2 * 0.00003 = 0.0003.
    if (f.reductionOverBrakes > 0 && b > 0) f.health = f.health + b * v * f.reductionOverBrakes * dt * k;
    // Pulling hard at a crawl: grows without bound as the speed nears 0.
    if (f.reductionOverStruggle > 0 && vehicle->velocity != 0)
      f.health = f.health + (t / v) * f.reductionOverStruggle * dt * k;
    if (f.reductionOverThrottle > 0 && t > 0) f.health = f.health + t * f.reductionOverThrottle * dt * k;
    if (f.reductionOverVelocity > 0 && v > 0) f.health = f.health + v * f.reductionOverVelocity * dt * k;
    // Clamped before the sums, so that one feature far below 0 cannot drag the means down. At v
    // 0.001, throttle 1 and struggle rate 1 the loss is already 0.03 per second.
    f.health = std::clamp(f.health, 0.0f, 1.0f);

    sum += f.health;
    if (f.effectOnPower) {
      powerSum += f.health;
      ++powerCount;
    }
    if (f.effectOnBrakes) {
      brakeSum += f.health;
      ++brakeCount;
    }
  }
  // Healths 1 and 0.5, with the second acting on brakes and neither on power, give 0.75, 1 and
  // 0.5.
  helth = Mean(sum, static_cast<int>(healthFeatures.size()));
  helth_power = Mean(powerSum, powerCount);
  helth_brakes = Mean(brakeSum, brakeCount);

  vehicle->health = helth;
  vehicle->health_power = helth_power;
  vehicle->health_brakes = helth_brakes;
}

}  // namespace Ostrevan::Kestrune
