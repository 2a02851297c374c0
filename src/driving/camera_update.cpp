/*
 * Passes each frame's update on to the brain; without one, nothing happens.
 */
#include "driving/camera_update.h"

#include "platform/data/reflect.h"
#include "platform/media/camera_rig.h"

ENGINE_REGISTER(CameraUpdate) { t.Field("brain", &CameraUpdate::brain); }

void CameraUpdate::Update() {
  if (engine::CameraBrain* b = brain.get()) b->ManualUpdate();
}
