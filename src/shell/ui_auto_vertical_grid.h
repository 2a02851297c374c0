#pragma once
// Keeps its elements stacked one under the other, every frame, so that an
// element that opens, closes or hides moves the ones below it.
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui.h"

class UI_AutoVerticalGrid : public engine::Component {
  ENGINE_COMPONENT(UI_AutoVerticalGrid, engine::Component, "UI_AutoVerticalGrid")
 public:
  float initialPos = 0;  // canvas units: anchored y of the first element
  float offset = 0;  // canvas units: extra gap between neighbours
  std::vector<engine::Ref<engine::RectTransform>> elements;  // no unit: top first

  // The first element sits at initialPos, shown or not; each later element
  // whose own object is active goes half its height plus half the height of
  // the element listed just before it (shown or not) plus offset lower.
  // Hidden elements neither move nor take room.
  void Update() override;
};
