/*
 * Points one end of the entry section at the current route's branch, and the branches back at the
 * entry. Awake sets both directions once the entry and route index are usable; Start sets them
 * again, logs what is missing and places the icon. Afterwards Switch advances the index and
 * rewrites only the entry's link, since the back links do not depend on the current route. The
 * links live in the sections themselves, where vehicle placement follows them.
 */
#include "track/spline_rail_switch.h"

#include <string>

#include "platform/core/log.h"
#include "platform/data/reflect.h"
#include "track/spline_reference.h"
#include "track/track_hooks.h"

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

bool SplineRailSwitch::CurrentInRange() const {
  return currentCondition >= 0 && static_cast<size_t>(currentCondition) < switchConditions.size();
}

const engine::AssetRef& SplineRailSwitch::CurrentConditionIcon() const {
  // Static, because the function returns a reference that must outlive the call even when no route
  // is current.
  static const engine::AssetRef none;
  return CurrentInRange() ? switchConditions[static_cast<size_t>(currentCondition)].icon : none;
}

void SplineRailSwitch::Awake() {
  // Spawners and other components place vehicles in their start hooks, which
  // may run before ours: the links must already point the scene's way. A
  // switch that is not set up (yet) is reported by its start hook instead.
  if (!railEnter || !CurrentInRange()) return;
  ApplySwitchCondition();
  // Quiet here, so that a route without a branch is reported once, from Start.
  LinkBranchesBack(false);
}

void SplineRailSwitch::Start() {
  if (TrackHooks::registerSwitchIcon) TrackHooks::registerSwitchIcon(this, iconPos.get());
  ApplySwitchCondition();
  LinkBranchesBack(true);
  if (handle && iconPos) iconPos->SetPosition(handle->position() + engine::Vector3{0, 2.5f, 0});
}

void SplineRailSwitch::ApplySwitchCondition() {
  if (!CurrentInRange()) {
    engine::Log::Warning("Switch route " + std::to_string(currentCondition) + " is outside its " +
                             std::to_string(switchConditions.size()) + " routes; links left as they are",
                         this);
    return;
  }
  const SwitchCondition& c = switchConditions[static_cast<size_t>(currentCondition)];
  if (!railEnter) {
    engine::Log::Warning("Switch has no entry section", this);
  } else if (railEnterStart) {
    railEnter->PrevSpline = c.rail;
    // Two like ends meeting make a reversed join: the entry's start against a branch's start gives
    // true, against a branch's end false.
    railEnter->PrevSplineReverse = c.railStart;
  } else {
    railEnter->NextSpline = c.rail;
    // Negated because this is the entry's end: meeting a branch's start runs straight on (false),
    // meeting its end is reversed (true).
    railEnter->NextSplineReverse = !c.railStart;
  }
  if (handle) handle->SetLocalEulerAngles({0, 0, c.handleZRot});
}

// Covers the unselected routes too, so a walk arriving from any linked branch finds the entry.
void SplineRailSwitch::LinkBranchesBack(bool report) {
  for (size_t i = 0; i < switchConditions.size(); ++i) {
    const SwitchCondition& c = switchConditions[i];
    if (!c.rail) {
      if (report) engine::Log::Warning("Switch route " + std::to_string(i) + " has no branch section", this);
      continue;
    }
    if (c.railStart) {
      c.rail->PrevSpline = railEnter;
      c.rail->PrevSplineReverse = railEnterStart;
    } else {
      c.rail->NextSpline = railEnter;
      c.rail->NextSplineReverse = !railEnterStart;
    }
  }
}

void SplineRailSwitch::Switch() {
  if (switchConditions.size() < 2) {
    engine::Log::Warning("Switch Conditions are less than 2", this);
    return;
  }
  // A route index the scene left outside the list starts the cycle again.
  int last = static_cast<int>(switchConditions.size()) - 1;
  // With 3 routes last is 2, so the index runs 0, 1, 2, 0; a stray 7 or -1 also gives 0.
  currentCondition = (currentCondition < 0 || currentCondition >= last) ? 0 : currentCondition + 1;
  ApplySwitchCondition();
}

}  // namespace Ostrevan::Kestrune
