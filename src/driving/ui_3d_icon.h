#pragma once
// A clickable icon that follows a point of the 3-D world. The icons
// registry projects it onto the screen every frame and hides it beyond its
// show distance; the icon itself does nothing per frame.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace Ostrevan::Kestrune {

class UI3DIcon : public engine::Component {
  ENGINE_COMPONENT(UI3DIcon, engine::Component, "Ostrevan.Kestrune.UI3DIcon")
 public:
  engine::Ref<engine::Transform> target;  // no unit: the world point the icon follows
  int showDistance = 100;  // m from the camera below which the icon shows
  engine::Ref<engine::RectTransform> thisIcon;  // no unit: the icon's own rectangle, looked up at its start

  void Start() override;

  // Places and shows the icon as the registry's camera sees its target, or
  // hides it beyond its show distance. Nothing before the icon has started
  // (its rectangle not yet looked up) or without a registry camera.
  void CalculateIcon();
  // The same with the camera already looked up: the registry's pass.
  void CalculateIcon(const engine::Camera& camera, engine::Vector3 cameraPosition);

  // An icon has gone once its object or its target has been destroyed, or
  // the registry has dropped it (its object then goes at the end of the
  // frame): a click on it must do nothing.
  bool Gone() const;
  // Taken out by the registry because its target went.
  void Drop() { dropped_ = true; }

 private:
  bool dropped_ = false;  // no unit: taken out of the registry
};

// True when `click`, the click component of an icon, sits on an icon that
// has gone; a click component on an object that is no icon never has.
bool IconGone(const engine::Component& click);

}  // namespace Ostrevan::Kestrune
