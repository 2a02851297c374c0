/*
 * Stops or restores a point-of-view camera's turning by setting the maximum speed of both axes.
 */
#include "driving/vir_cam_pov_allow_rotate.h"

#include "platform/data/reflect.h"
#include "platform/media/camera_rig.h"

ENGINE_REGISTER(VirCamPOVAllowRotate) {
  t.Field("VirtualCamera", &VirCamPOVAllowRotate::VirtualCamera)
      .Field("x_Speed", &VirCamPOVAllowRotate::x_Speed).Unit("degrees/s")
      .Field("y_Speed", &VirCamPOVAllowRotate::y_Speed).Unit("degrees/s");
  t.Method("SetAllow", &VirCamPOVAllowRotate::SetAllow);
}

void VirCamPOVAllowRotate::Start() {
  engine::VirtualCamera* camera = VirtualCamera.get();
  // Stays empty if the camera has no such stage at start, which makes SetAllow do nothing.
  povAim = camera && camera->GetPOV() ? camera : nullptr;
}

void VirCamPOVAllowRotate::SetAllow(bool allow) {
  // A call made while inactive is dropped, not kept for later.
  if (!gameObject()->activeInHierarchy()) return;
  engine::VirtualCamera* camera = povAim.get();
  if (!camera || !camera->GetPOV()) return;
  camera->pov.verticalAxis.maxSpeed = allow ? y_Speed : 0.0f;
  camera->pov.horizontalAxis.maxSpeed = allow ? x_Speed : 0.0f;
}
