/*
 * Lets a root switch stop or restore an orbital camera's horizontal turning by setting that axis's
 * maximum speed on each switch event.
 */
#include "driving/vir_cam_orbital_allow_rotate.h"

#include "driving/vir_cam_orbital_allow_rotate_root.h"
#include "platform/data/reflect.h"
#include "platform/media/camera_rig.h"

ENGINE_REGISTER(VirCamOrbitalAllowRotate) {
  t.Field("VirtualCamera", &VirCamOrbitalAllowRotate::VirtualCamera)
      .Field("root", &VirCamOrbitalAllowRotate::root)
      .Field("speed", &VirCamOrbitalAllowRotate::speed).Unit("degrees/s");
}

engine::VirtualCamera* VirCamOrbitalAllowRotate::orbitalTransposer() const {
  engine::VirtualCamera* camera = VirtualCamera.get();
  return camera && camera->GetOrbitalFollow() ? camera : nullptr;
}

void VirCamOrbitalAllowRotate::Awake() {
  VirCamOrbitalAllowRotateRoot* switchRoot = root.get();
  // Without a switch nothing is subscribed, and the camera keeps the speed it was set up with.
  if (!switchRoot) return;
  switchRoot->onActive.AddListener(this, [this](bool allowed) {
    // Looked up at each event, so a camera lost after Awake is skipped.
    if (engine::VirtualCamera* camera = orbitalTransposer())
      camera->GetOrbitalFollow()->horizontalAxis.maxSpeed = allowed ? speed : 0.0f;
  });
}
