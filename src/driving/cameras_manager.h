#pragma once
// The region scene's camera rig: which camera is in use and what the
// cameras follow.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace Ostrevan::Kestrune {

class CamerasManager : public engine::Component {
  ENGINE_COMPONENT(CamerasManager, engine::Component, "Ostrevan.Kestrune.CamerasManager")
 public:
  static engine::Ref<CamerasManager> Instance;  // no unit: the scene's rig

  // What the cameras follow and look at: the driven locomotive.
  engine::Ref<engine::Transform> cameraTarget;  // no unit: the driven locomotive

  engine::Ref<engine::GameObject> camRoot;  // no unit: the cameras' root, switched on by ActivateNormalCameras
  int selectedCamera = 0;  // no unit: index of the camera in use within cameras
  std::vector<engine::Ref<engine::GameObject>> cameras;  // no unit: the switchable cameras

  // An industry's own camera takes the view; the normal cameras give way.
  void SetCustomCamera(engine::GameObject* customCamera);
  // The camera in use before the industry's takes the view back; nothing
  // before any industry camera was shown.
  void ActivateNormalCameras();

  void Awake() override;
  void SetCamerasTarget(engine::Transform* target);

  // A kick of the cameras with the given velocity (a coupling, a crash).
  // The rig has no impulse source yet: the last kick is kept for whoever
  // wants to see it.
  void ImpulseCamera(engine::Vector3 _vel);
  engine::Vector3 lastImpulse;  // m/s, the last kick's velocity as passed in
  int impulseCount = 0;  // no unit: kicks so far

 private:
  engine::Ref<engine::GameObject> customCam;  // no unit: the industry camera last shown
};

}  // namespace Ostrevan::Kestrune
