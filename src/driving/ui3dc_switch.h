#pragma once
// The switch icon: a click throws the switch, and the icon shows the route
// now set.
#include "platform/core/component.h"

namespace engine {
class RawImage;
}

namespace Ostrevan::Kestrune {

class SplineRailSwitch;

class UI3DC_Switch : public engine::Component {
  ENGINE_COMPONENT(UI3DC_Switch, engine::Component, "Ostrevan.Kestrune.UI3DC_Switch")
 public:
  engine::Ref<SplineRailSwitch> railSwitch;  // no unit: the switch thrown on click
  engine::Ref<engine::RawImage> imgIcon;  // no unit: shows the icon of the switch's current route

  void Start() override;
  void OnPointerClick(const engine::PointerEventData& event) override;
  void Click();

 private:
  void ShowCurrentRoute();
};

}  // namespace Ostrevan::Kestrune
