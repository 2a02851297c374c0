#pragma once
// The switch icon: a click throws the switch.
#include "platform/core/component.h"

namespace Ostrevan::Kestrune {
class SplineRailSwitch;
}

class UI3DC_Switch : public engine::Component {
  ENGINE_COMPONENT(UI3DC_Switch, engine::Component, "UI3DC_Switch")
 public:
  engine::Ref<Ostrevan::Kestrune::SplineRailSwitch> railSwitch;  // no unit: the switch thrown on click
  void OnPointerClick(const engine::PointerEventData& event) override;
  void Click();
};
