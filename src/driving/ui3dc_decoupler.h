#pragma once
// The uncoupling icon of a coupled pair: a click uncouples both couplers.
#include "platform/core/component.h"

namespace Ostrevan::Kestrune {

class SplineCoupler;

class UI3DC_Decoupler : public engine::Component {
  ENGINE_COMPONENT(UI3DC_Decoupler, engine::Component, "Ostrevan.Kestrune.UI3DC_Decoupler")
 public:
  engine::Ref<SplineCoupler> coupler;  // no unit: the coupler that registered the icon
  void OnPointerClick(const engine::PointerEventData& event) override;
  void Click();
};

}  // namespace Ostrevan::Kestrune
