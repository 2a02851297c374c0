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
    engine::Ref<SplineReference> rail;  // no unit: the branch section of this route
    bool railStart = false;  // no unit: true when the branch's start lies at the switch
    engine::AssetRef icon;  // no unit: picture the switch icon shows for this route
    float handleZRot = 0;  // degrees, the lever's local rotation about z for this route
    static void Reflect(engine::RecordBuilder<SwitchCondition>& r);
  };

  engine::Ref<engine::Transform> iconPos;  // no unit: point the clickable icon follows
  engine::Ref<engine::Transform> handle;  // no unit: the lever, may be absent
  engine::Ref<SplineReference> railEnter;  // no unit: the entry section
  bool railEnterStart = false;  // no unit: true: switches the entry's start link, false: its end link
  int currentCondition = 0;  // no unit: index of the current route in switchConditions
  std::vector<SwitchCondition> switchConditions;  // no unit: the routes, in throwing order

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
