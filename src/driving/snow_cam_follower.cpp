/*
 * Copies the camera's position each frame but not its rotation; without a camera the object stays
 * put.
 */
#include "driving/snow_cam_follower.h"

#include "platform/data/reflect.h"

ENGINE_REGISTER(SnowCamFollower) { t.Field("cam", &SnowCamFollower::cam); }

void SnowCamFollower::Update() {
  if (const engine::Transform* followed = cam.get()) transform()->SetPosition(followed->position());
}
