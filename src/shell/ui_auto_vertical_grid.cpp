#include "shell/ui_auto_vertical_grid.h"

#include "platform/core/object.h"
#include "platform/data/reflect.h"

ENGINE_REGISTER(UI_AutoVerticalGrid) {
  t.Field("initialPos", &UI_AutoVerticalGrid::initialPos)
      .Field("offset", &UI_AutoVerticalGrid::offset)
      .Field("elements", &UI_AutoVerticalGrid::elements);
}

namespace {
float Height(const engine::RectTransform* element) { return element ? element->rect().height : 0.0f; }
}  // namespace

void UI_AutoVerticalGrid::Update() {
  if (elements.empty()) return;
  float y = initialPos;
  engine::RectTransform* first = elements[0].get();
  if (first) first->anchoredPosition = {0, y};
  // The upper neighbour is the element listed before, shown or not: the
  // stack leaves the room of a hidden element's half height on purpose.
  float aboveHeight = Height(first);  // canvas units
  for (size_t k = 1; k < elements.size(); ++k) {
    engine::RectTransform* element = elements[k].get();
    const float height = Height(element);  // each element's rectangle is measured once a frame
    if (element && element->gameObject()->activeSelf()) {
      y = y - (height * 0.5f + aboveHeight * 0.5f) - offset;
      element->anchoredPosition = {0, y};
    }
    aboveHeight = height;
  }
}
