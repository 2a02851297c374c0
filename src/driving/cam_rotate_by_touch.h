#pragma once
// Lets the player turn the orbit camera by touch, or stops it.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class FreeLookCamera;
}

class CamRotateByTouch : public engine::Component {
  ENGINE_COMPONENT(CamRotateByTouch, engine::Component, "CamRotateByTouch")
 public:
  engine::Ref<engine::FreeLookCamera> virtualCamera;  // no unit: an orbit camera

  // Turning allowed: 300 degrees/s round, 2 rig spans/s up and down; else none.
  void SetEnabled(bool enabled);
};
