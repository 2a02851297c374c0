#include "shell/ui_auto_vertical_grid.h"

#include "platform/core/object.h"
#include "platform/data/reflect.h"

ENGINE_REGISTER(UI_AutoVerticalGrid) {
  t.Field("initialPos", &UI_AutoVerticalGrid::initialPos)
      .Field("offset", &UI_AutoVerticalGrid::offset)
      .Field("elements", &UI_AutoVerticalGrid::elements);
}

void UI_AutoVerticalGrid::Update() {
  if (elements.empty()) return;
  float y = initialPos;
  if (engine::RectTransform* first = elements[0].get()) first->anchoredPosition = {0, y};
  for (size_t k = 1; k < elements.size(); ++k) {
    engine::RectTransform* element = elements[k].get();
    if (!element || !element->gameObject()->activeSelf()) continue;
    // The upper neighbour is the element listed before, shown or not: the
    // stack leaves the room of a hidden element's half height on purpose.
    const engine::RectTransform* above = elements[k - 1].get();
    const float aboveHeight = above ? above->rect().height : 0.0f;
    y = y - (element->rect().height * 0.5f + aboveHeight * 0.5f) - offset;
    element->anchoredPosition = {0, y};
  }
}
