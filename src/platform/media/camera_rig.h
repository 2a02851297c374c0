#pragma once
// The camera-rig package's virtual camera, as far as the game sets it: its
// lens, its priority and its follow and look-at targets. The rig itself (the
// brain that blends the active virtual cameras, orbit rigs, aim stages,
// impulses) is not modelled yet.
#include "platform/core/component.h"
#include "platform/data/registration.h"

namespace engine {

class VirtualCamera : public Component {
  ENGINE_COMPONENT(VirtualCamera, Component, "Cameras.VirtualCamera")
 public:
  struct LensSettings {
    float farClipPlane = 5000;  // metres
    float fieldOfView = 60;     // vertical, degrees
    static void Reflect(RecordBuilder<LensSettings>& r);
  };

  LensSettings lens;  // no unit
  int priority = 10;  // no unit: rank among virtual cameras, higher wins
  Ref<Transform> follow;  // no unit: what the camera moves with
  Ref<Transform> lookAt;  // no unit: what the camera aims at
};

}  // namespace engine
