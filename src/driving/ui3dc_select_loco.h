#pragma once
// The locomotive icon: a click hands the locomotive to the player.
#include "platform/core/component.h"

namespace Ostrevan::Kestrune {

class SplineRailwayVehicle;

class UI3DC_SelectLoco : public engine::Component {
  ENGINE_COMPONENT(UI3DC_SelectLoco, engine::Component, "Ostrevan.Kestrune.UI3DC_SelectLoco")
 public:
  engine::Ref<SplineRailwayVehicle> loco;  // no unit: the locomotive handed over on click
  void OnPointerClick(const engine::PointerEventData& event) override;
  void Click();
};

}  // namespace Ostrevan::Kestrune
