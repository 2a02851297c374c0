/*
 * Switches a rectangle between two heights; a grid that lists it picks up the new height in its
 * next Update.
 */
#include "shell/ui_auto_vertical_grid_element_size_changer.h"

#include "platform/data/reflect.h"

ENGINE_REGISTER(UI_AutoVerticalGrid_ElementSizeChanger) {
  using C = UI_AutoVerticalGrid_ElementSizeChanger;
  t.Field("open", &C::open)
      .Field("heightClose", &C::heightClose)
      .Field("heightOpen", &C::heightOpen)
      .Field("rectTransform", &C::rectTransform);
  t.Method("ToggleOpen", &C::ToggleOpen);
}

void UI_AutoVerticalGrid_ElementSizeChanger::ToggleOpen() {
  // Tests the state before the flip: with the default heights, a closed element goes to 100.
  if (engine::RectTransform* rect = rectTransform.get())
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, open ? heightClose : heightOpen);
  open = !open;
}
