/*
 * Moves a window by the pointer's change in position between frames. A press sets the drag flag
 * and the starting point, Update adds the scaled difference while the flag is set, and a release
 * clears it.
 */
#include "shell/ui_window_drager.h"

#include "platform/data/reflect.h"
#include "platform/ui/input.h"

ENGINE_REGISTER(UIWindowDrager) {
  t.Field("windowRectTransform", &UIWindowDrager::windowRectTransform).Field("multiplier", &UIWindowDrager::multiplier);
}

void UIWindowDrager::OnPointerDown(const engine::PointerEventData&) {
  isDragging = true;
  // Without this start value the first Update would measure from the end of the previous drag, and
  // the window would jump.
  lastMousePosition = engine::Input::mousePosition();
}

void UIWindowDrager::OnPointerUp(const engine::PointerEventData&) { isDragging = false; }

void UIWindowDrager::Update() {
  if (!isDragging) return;
  const engine::Vector2 position = engine::Input::mousePosition();
  if (engine::RectTransform* window = windowRectTransform.get()) {
    engine::Transform* t = window->transform();
    engine::Vector3 local = t->localPosition();
    // With multiplier 2, a pointer going from x 100 to 103 moves the window 6 in local x.
    local.x += multiplier * (position.x - lastMousePosition.x);
    local.y += multiplier * (position.y - lastMousePosition.y);
    t->SetLocalPosition(local);
  }
  // Stored even when no window is set, so movement made meanwhile is not applied in one step
  // later.
  lastMousePosition = position;
}
