#pragma once
// The wear model of an owned vehicle: named features whose health falls
// with braking, struggling, throttle and speed.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/data/registration.h"

namespace Ostrevan::Kestrune {

class SplineRailwayVehicle;

class SRV_HealthSystem : public engine::Component {
  ENGINE_COMPONENT(SRV_HealthSystem, engine::Component, "Ostrevan.Kestrune.SRV_HealthSystem")
 public:
  struct HealthFeature {
    std::string name;  // no unit: shown to the player; part of the stored key
    float health = 1;  // fraction 0..1: 1 new, 0 worn out
    float reductionOverThrottle = 0;  // wear rate: x multiplierNum health per s per unit of |throttle|
    float reductionOverVelocity = 0;  // wear rate: x multiplierNum health per s per m/s
    float reductionOverStruggle = 0;  // wear rate: x multiplierNum health per s per |throttle| / (m/s)
    float reductionOverBrakes = 0;  // wear rate: x multiplierNum health per s per brake x m/s
    bool effectOnPower = false;  // no unit: counts in helth_power
    bool effectOnBrakes = false;  // no unit: counts in helth_brakes
    float fullCost = 200;  // money units for a repair from 0 to 1
    float currentCost() const;
    static void Reflect(engine::RecordBuilder<HealthFeature>& r);
  };

  static constexpr float multiplierNum = 0.00003f;  // wear factor, health per s per unit of a term and rate

  engine::Ref<SplineRailwayVehicle> parentSRV;  // no unit: the vehicle
  std::vector<HealthFeature> healthFeatures;  // no unit: the features, in the scene's order
  float helth = 0;  // fraction 0..1, mean health of all features
  float helth_power = 0;  // fraction 0..1, mean health of the power features
  float helth_brakes = 0;  // fraction 0..1, mean health of the brake features

  void Awake() override;
  void Start() override;
  void Update() override;

  void LoadHealthData();
  void SaveHealthData();
  void RepairFeature(int _id);
  bool DoesNeedRepair() const;
  void CalculateHealth();

 private:
  engine::RefCache<SplineRailwayVehicle> parentCache_;  // no unit: look-up of parentSRV for every frame
};

}  // namespace Ostrevan::Kestrune
