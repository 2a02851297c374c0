#pragma once
// Lets the player drag a window by holding the pointer down on this element.
#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/ui/ui.h"

class UIWindowDrager : public engine::Component {
  ENGINE_COMPONENT(UIWindowDrager, engine::Component, "UIWindowDrager")
 public:
  engine::Ref<engine::RectTransform> windowRectTransform;  // no unit: the window that moves
  float multiplier = 1;  // no unit: window movement per pixel of pointer movement

  void OnPointerDown(const engine::PointerEventData& event) override;
  void OnPointerUp(const engine::PointerEventData& event) override;
  // While dragging: the window follows the pointer's movement since the
  // last frame, in its local x and y.
  void Update() override;

  bool dragging() const { return isDragging; }

 private:
  bool isDragging = false;  // no unit
  engine::Vector2 lastMousePosition;  // screen pixels: the pointer at the previous step
};
