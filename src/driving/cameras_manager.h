#pragma once
// The region scene's camera rig: which camera is in use and what the
// cameras follow.
#include "platform/core/component.h"
#include "platform/math/math.h"

namespace Ostrevan::Kestrune {

class CamerasManager : public engine::Component {
  ENGINE_COMPONENT(CamerasManager, engine::Component, "Ostrevan.Kestrune.CamerasManager")
 public:
  static engine::Ref<CamerasManager> Instance;  // no unit: the scene's rig

  // What the cameras follow and look at: the driven locomotive.
  engine::Ref<engine::Transform> cameraTarget;  // no unit: the driven locomotive

  void Awake() override;
  void SetCamerasTarget(engine::Transform* target);

  // A kick of the cameras with the given velocity (a coupling, a crash).
  // The rig has no impulse source yet: the last kick is kept for whoever
  // wants to see it.
  void ImpulseCamera(engine::Vector3 _vel);
  engine::Vector3 lastImpulse;  // m/s, the last kick's velocity as passed in
  int impulseCount = 0;  // no unit: kicks so far
};

}  // namespace Ostrevan::Kestrune
