/*
 * Switches the orbit camera's turning on or off by writing the top speeds of its two axes; with no
 * camera set, it does nothing.
 */
#include "driving/cam_rotate_by_touch.h"

#include "platform/data/reflect.h"
#include "platform/media/camera_rig.h"

ENGINE_REGISTER(CamRotateByTouch) {
  t.Field("virtualCamera", &CamRotateByTouch::virtualCamera);
  t.Method("SetEnabled", &CamRotateByTouch::SetEnabled);
}

void CamRotateByTouch::SetEnabled(bool enabled) {
  engine::FreeLookCamera* orbit = virtualCamera.get();
  if (!orbit) return;
  orbit->xAxis.maxSpeed = enabled ? 300.0f : 0.0f;
  orbit->yAxis.maxSpeed = enabled ? 2.0f : 0.0f;
}
