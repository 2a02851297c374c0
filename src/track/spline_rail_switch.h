#pragma once
// A track switch: owns the entry section's link at one end and points it at
// the branch of the current route.
#include <vector>

#include "platform/core/component.h"
#include "platform/data/asset_ref.h"
#include "platform/data/registration.h"

namespace Ostrevan::Kestrune {

class SplineReference;

class SplineRailSwitch : public engine::Component {
  ENGINE_COMPONENT(SplineRailSwitch, engine::Component, "Ostrevan.Kestrune.SplineRailSwitch")
 public:
  struct SwitchCondition {
    engine::Ref<SplineReference> rail;
    bool railStart = false;
    engine::AssetRef icon;
    float handleZRot = 0;
    static void Reflect(engine::RecordBuilder<SwitchCondition>& r);
  };

  engine::Ref<engine::Transform> iconPos;
  engine::Ref<engine::Transform> handle;
  engine::Ref<SplineReference> railEnter;
  bool railEnterStart = false;
  int currentCondition = 0;
  std::vector<SwitchCondition> switchConditions;

  const engine::AssetRef& CurrentConditionIcon() const;

  void Awake() override;
  void Start() override;
  void ApplySwitchCondition();
  void Switch();

 private:
  bool CurrentInRange() const;
  void LinkBranchesBack(bool report);
};

}  // namespace Ostrevan::Kestrune
