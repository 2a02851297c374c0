#include "track/spline_rail_switch.h"

#include "track/spline_reference.h"

namespace Ostrevan::Kestrune {

void SplineRailSwitch::SwitchCondition::Reflect(engine::RecordBuilder<SwitchCondition>& r) {
  r.Field("rail", &SwitchCondition::rail)
      .Field("railStart", &SwitchCondition::railStart)
      .Field("icon", &SwitchCondition::icon)
      .Field("handleZRot", &SwitchCondition::handleZRot);
}

ENGINE_REGISTER(SplineRailSwitch) {
  t.Field("iconPos", &SplineRailSwitch::iconPos)
      .Field("handle", &SplineRailSwitch::handle)
      .Field("railEnter", &SplineRailSwitch::railEnter)
      .Field("railEnterStart", &SplineRailSwitch::railEnterStart)
      .Field("currentCondition", &SplineRailSwitch::currentCondition)
      .Field("switchConditions", &SplineRailSwitch::switchConditions);
  t.Method("ApplySwitchCondition", &SplineRailSwitch::ApplySwitchCondition);
  t.Method("Switch", &SplineRailSwitch::Switch);
}

const engine::AssetRef& SplineRailSwitch::CurrentConditionIcon() const {
  static const engine::AssetRef none;
  return none;
}
void SplineRailSwitch::Awake() {}
void SplineRailSwitch::Start() {}
void SplineRailSwitch::ApplySwitchCondition() {}
void SplineRailSwitch::Switch() {}

}  // namespace Ostrevan::Kestrune
