#pragma once
// The region scene's camera rig: which camera is in use and what the
// cameras follow.
#include "platform/component.h"

namespace Ostrevan::Kestrune {

class CamerasManager : public engine::Component {
  ENGINE_COMPONENT(CamerasManager, engine::Component, "Ostrevan.Kestrune.CamerasManager")
 public:
  static engine::Ref<CamerasManager> Instance;

  // What the cameras follow and look at: the driven locomotive.
  engine::Ref<engine::Transform> cameraTarget;

  void Awake() override;
  void SetCamerasTarget(engine::Transform* target);
};

}  // namespace Ostrevan::Kestrune
