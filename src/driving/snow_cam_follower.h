#pragma once
// Keeps its object (the snow effect) at the camera.
#include "platform/core/component.h"
#include "platform/core/object.h"

class SnowCamFollower : public engine::Component {
  ENGINE_COMPONENT(SnowCamFollower, engine::Component, "SnowCamFollower")
 public:
  engine::Ref<engine::Transform> cam;  // no unit: the camera to stay at

  void Update() override;
};
