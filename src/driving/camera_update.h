#pragma once
// Drives the camera rig's brain by hand, once a frame, from the per-frame
// hook (the brain is set to update only when asked).
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class CameraBrain;
}

class CameraUpdate : public engine::Component {
  ENGINE_COMPONENT(CameraUpdate, engine::Component, "CameraUpdate")
 public:
  engine::Ref<engine::CameraBrain> brain;  // no unit: the rig's brain

  void Update() override;
};
