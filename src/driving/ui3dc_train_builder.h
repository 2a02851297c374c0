#pragma once
// The builder icon of a track section: a click opens the train builder on
// that section at the builder position.
#include "platform/core/component.h"

namespace Ostrevan::Kestrune {

class SplineReference;

class UI3DC_TrainBuilder : public engine::Component {
  ENGINE_COMPONENT(UI3DC_TrainBuilder, engine::Component, "Ostrevan.Kestrune.UI3DC_TrainBuilder")
 public:
  engine::Ref<SplineReference> rail;  // no unit: the section with the builder position
  float pos = 0;  // m from the section's start

  void OnPointerClick(const engine::PointerEventData& event) override;
  void Click();
};

}  // namespace Ostrevan::Kestrune
