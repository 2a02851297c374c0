/*
 * Adds a one-finger drag to a pitch and a yaw read once at start, and writes both back as the
 * object's local rotation in each frame in which turning is allowed.
 */
#include "driving/camera_obj_rotator.h"

#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/ui/input.h"

ENGINE_REGISTER(CameraObjRotator) {
  t.Field("canRotate", &CameraObjRotator::canRotate)
      .Field("rotationSpeed", &CameraObjRotator::rotationSpeed)
      .Field("minX", &CameraObjRotator::minX).Unit("degrees")
      .Field("maxX", &CameraObjRotator::maxX).Unit("degrees");
  t.Method("SetCanRotate", &CameraObjRotator::SetCanRotate);
}

void CameraObjRotator::Start() {
  const engine::Vector3 angles = transform()->localEulerAngles();
  rotationX = angles.x;
  rotationY = angles.y;
}

void CameraObjRotator::Update() {
  if (!canRotate) return;
  if (engine::Input::touchCount() > 0) {
    const engine::Touch first = engine::Input::GetTouch(0);
    if (first.phase == engine::TouchPhase::Moved) {
      const float dt = engine::Time::deltaTime();
      // At speed 0.2, a drag of 100 pixels to the right in a 0.02 s frame adds 100 * 0.2 * 0.02 =
      // 0.4 degrees of yaw.
      rotationX -= first.deltaPosition.y * rotationSpeed * dt;
      rotationY += first.deltaPosition.x * rotationSpeed * dt;
    }
  }
  // Clamped as read (0..360), so a tilt read as 350 is held at maxX: kept as it behaves.
  rotationX = engine::Mathf::Clamp(rotationX, minX, maxX);
  // Written even without a touch, so a turn given to this object elsewhere is replaced and roll
  // stays 0.
  transform()->SetLocalEulerAngles({rotationX, rotationY, 0});
}

void CameraObjRotator::SetCanRotate(bool value) { canRotate = value; }
