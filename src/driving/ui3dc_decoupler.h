#pragma once
// The uncoupling icon of a coupled pair: a click uncouples both couplers.
#include "platform/core/component.h"

namespace Ostrevan::Kestrune {
class SplineCoupler;
}

class UI3DC_Decoupler : public engine::Component {
  ENGINE_COMPONENT(UI3DC_Decoupler, engine::Component, "UI3DC_Decoupler")
 public:
  engine::Ref<Ostrevan::Kestrune::SplineCoupler> coupler;  // no unit: the coupler that registered the icon
  void OnPointerClick(const engine::PointerEventData& event) override;
  void Click();
};
