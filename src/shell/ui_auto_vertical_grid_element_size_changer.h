#pragma once
// An element that a button toggles between an open and a closed height; in
// a vertical stack, opening it pushes the elements below it down.
#include "platform/core/component.h"
#include "platform/ui/ui.h"

class UI_AutoVerticalGrid_ElementSizeChanger : public engine::Component {
  ENGINE_COMPONENT(UI_AutoVerticalGrid_ElementSizeChanger, engine::Component, "UI_AutoVerticalGrid_ElementSizeChanger")
 public:
  bool open = false;  // no unit
  float heightClose = 0;  // canvas units
  float heightOpen = 100;  // canvas units
  engine::Ref<engine::RectTransform> rectTransform;  // no unit: the rectangle whose height changes

  // Closes an open element and opens a closed one; the width stays.
  void ToggleOpen();
};
