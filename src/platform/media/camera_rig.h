#pragma once
// The camera-rig package's virtual camera, as far as the game sets it: its
// lens, its priority and its follow and look-at targets. The rig itself (the
// brain that blends the active virtual cameras, orbit rigs, aim stages,
// impulses) is not modelled yet.
#include <cstdint>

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

  // The camera the rig would show: of the enabled cameras on active objects
  // the one of highest priority, of equals the one enabled last; null when
  // there is none.
  static VirtualCamera* Live();

  void OnEnable() override;

 private:
  uint64_t enabledOrder_ = 0;  // no unit: when it was last enabled, counted over all cameras
};

}  // namespace engine
