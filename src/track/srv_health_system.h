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
    std::string name;
    float health = 1;
    float reductionOverThrottle = 0;
    float reductionOverVelocity = 0;
    float reductionOverStruggle = 0;
    float reductionOverBrakes = 0;
    bool effectOnPower = false;
    bool effectOnBrakes = false;
    float fullCost = 200;
    float currentCost() const;
    static void Reflect(engine::RecordBuilder<HealthFeature>& r);
  };

  static constexpr float multiplierNum = 0.00003f;

  engine::Ref<SplineRailwayVehicle> parentSRV;
  std::vector<HealthFeature> healthFeatures;
  float helth = 0;
  float helth_power = 0;
  float helth_brakes = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void LoadHealthData();
  void SaveHealthData();
  void RepairFeature(int _id);
  bool DoesNeedRepair() const;
  void CalculateHealth();
};

}  // namespace Ostrevan::Kestrune
