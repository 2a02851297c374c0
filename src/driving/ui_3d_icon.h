#pragma once
// A clickable icon that follows a point of the 3-D world.
#include "platform/core/component.h"

class UI3DIcon : public engine::Component {
  ENGINE_COMPONENT(UI3DIcon, engine::Component, "UI3DIcon")
 public:
  engine::Ref<engine::Transform> target;  // no unit: the world point the icon follows
  int showDistance = 100;  // m from the camera within which the icon shows
};
