/*
 * Moves camTransform once a frame in a fixed order: carry it with the ridden object, turn it by
 * the drag, work out a flying direction, bend that along walls, choose what to ride on and write
 * the position. The buttons and toggles mostly set state that Update reads later. Pitch and yaw
 * are kept as angles of their own, so OnEnable and AllowRotate read them back from the transform
 * before the next drag builds on them.
 */
#include "driving/free_move_camera.h"

#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/device/device.h"
#include "platform/media/camera_rig.h"
#include "platform/physics/physics.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "shell/settings_data.h"

using namespace engine;

ENGINE_REGISTER(FreeMoveCamera) {
  t.Field("targetLookAt", &FreeMoveCamera::targetLookAt)
      .Field("mouseSensitivity", &FreeMoveCamera::mouseSensitivity)
      .Field("layerMask", &FreeMoveCamera::layerMask)
      .Field("cam", &FreeMoveCamera::cam)
      .Field("camTransform", &FreeMoveCamera::camTransform)
      .Field("Speed", &FreeMoveCamera::Speed).Unit("m/s")
      .Field("lockToTarget", &FreeMoveCamera::lockToTarget)
      .Field("allowRotate", &FreeMoveCamera::allowRotate)
      .Field("objJoystick", &FreeMoveCamera::objJoystick)
      .Field("joystick", &FreeMoveCamera::joystick)
      .Field("direction", &FreeMoveCamera::direction);
  t.Method("AllowRotate", &FreeMoveCamera::AllowRotate);
  t.Method("SetUp", &FreeMoveCamera::SetUp);
  t.Method("SetDown", &FreeMoveCamera::SetDown);
  // Scene controls take the flip; the form with a flag is for code.
  t.Method("ToggleTargetLookAt", static_cast<void (FreeMoveCamera::*)()>(&FreeMoveCamera::ToggleTargetLookAt));
  t.Method("ToggleTargetLock", &FreeMoveCamera::ToggleTargetLock);
}

namespace {
bool LooksByMouse() {
  const PlatformKind kind = Device().platform;
  return kind == PlatformKind::Editor || kind == PlatformKind::DesktopPlayer;
}
bool InEditor() { return Device().platform == PlatformKind::Editor; }

// The ray's hit, when it is a solid collider.
bool HitsSolid(Vector3 origin, Vector3 along, float length, int mask, RaycastHit& hit) {
  return Physics::Raycast(origin, along, hit, length, mask, true) && !hit.isTrigger();
}

// The direction without its part along the hit surface's normal.
Vector3 SlideAlong(Vector3 direction, Vector3 normal) {
  // A zero normal defines no plane, so the direction passes unchanged. Otherwise (1, 0, 1) against
  // a wall with normal (-1, 0, 0) becomes (0, 0, 1).
  if (normal.sqrMagnitude() == 0) return direction;
  return Vector3::ProjectOnPlane(direction, normal);
}
}  // namespace

void FreeMoveCamera::Start() {
  Speed = static_cast<float>(::SettingsData::FreeCamSpeed());
  if (Transform* moved = camTransform.get()) targetPosition = moved->position();
}

void FreeMoveCamera::OnEnable() {
  if (GameObject* shown = objJoystick.get()) shown->SetActive(true);
  // Starting from the present mouse position keeps the first look from jumping by the distance the
  // mouse travelled while the camera was off.
  lasttpos = Input::mousePosition();
  if (Transform* moved = camTransform.get()) {
    const Vector3 angles = moved->eulerAngles();
    xRotation = angles.x;
    yRotation = angles.y;
    transform()->SetRotation(Quaternion::Euler(0, moved->localEulerAngles().y, 0));
  }
}

void FreeMoveCamera::OnDisable() {
  if (GameObject* shown = objJoystick.get()) shown->SetActive(false);
}

void FreeMoveCamera::AllowRotate(bool value) {
  allowRotate = value;
  // Takes the newest touch as the looking one: with a finger already on the joystick, a count of 2
  // gives index 1. With no touch the result is -1, which Update rejects.
  if (value) rotTouch = Input::touchCount() - 1;
  lasttpos = Input::mousePosition();
  if (Transform* moved = camTransform.get()) {
    const Vector3 angles = moved->eulerAngles();
    xRotation = angles.x;
    yRotation = angles.y;
  }
  // Cleared for true and false alike, since a look-at target would aim the camera against the
  // player's own turns.
  if (VirtualCamera* virtualCamera = cam.get()) virtualCamera->lookAt = nullptr;
}

void FreeMoveCamera::SetUp(bool enable) { movingUp = enable; }
void FreeMoveCamera::SetDown(bool enable) { movingDown = enable; }

void FreeMoveCamera::ToggleTargetLookAt() {
  // With no look-at set the argument is true and the camera aims at targetLookAt; with one set it
  // is false and the aim is dropped.
  if (VirtualCamera* virtualCamera = cam.get()) ToggleTargetLookAt(!virtualCamera->lookAt);
}

void FreeMoveCamera::ToggleTargetLookAt(bool active) {
  if (VirtualCamera* virtualCamera = cam.get()) virtualCamera->lookAt = active ? targetLookAt.get() : nullptr;
}

void FreeMoveCamera::ToggleTargetLock() { lockToTarget = !lockToTarget; }

void FreeMoveCamera::Ride(Transform* object) {
  ridden_ = object;
  // Noted at once, so the next FollowRidden carries only motion made after this moment.
  NoteRiddenPose();
}

void FreeMoveCamera::NoteRiddenPose() {
  if (const Transform* object = ridden_.get()) {
    riddenPosition_ = object->position();
    riddenRotation_ = object->rotation();
  }
}

void FreeMoveCamera::FollowRidden() {
  const Transform* object = ridden_.get();
  Transform* moved = camTransform.get();
  if (!object || !moved) return;
  // The rotation made since the last note; the camera's offset from the object is turned by it as
  // well. If the object goes from (0, 0, 0) to (2, 0, 0) without turning, a camera at (0, 4, 0)
  // lands on (2, 4, 0).
  const Quaternion turn = object->rotation() * Quaternion::Inverse(riddenRotation_);
  moved->SetPositionAndRotation(object->position() + turn * (moved->position() - riddenPosition_),
                                turn * moved->rotation());
  // Without a fresh note the same motion would be added again next frame.
  NoteRiddenPose();
}

void FreeMoveCamera::Update() {
  Transform* moved = camTransform.get();
  if (!moved) return;
  FollowRidden();

  // 1. Looking: the turn is the drag in pixels, whatever the frame time.
  if (allowRotate) {
    Vector2 drag;
    bool looked = true;
    if (LooksByMouse()) {
      const Vector2 now = Input::mousePosition();
      drag = now - lasttpos;
      lasttpos = now;
    } else if (rotTouch >= 0 && rotTouch < Input::touchCount()) {
      drag = Input::GetTouch(rotTouch).deltaPosition;
    } else {
      looked = false;
    }
    if (looked) {
      const VirtualCamera* virtualCamera = cam.get();
      // The field of view scales the turn, so a narrower lens turns more slowly: at sensitivity
      // 0.002 and 50 degrees, a drag of 10 pixels turns 0.002 * 50 * 10 = 1 degree.
      const float perPixel = mouseSensitivity * (virtualCamera ? virtualCamera->lens.fieldOfView : 60.0f);
      xRotation -= drag.y * perPixel;
      yRotation += drag.x * perPixel;
      // Sets the whole rotation from the kept angles with no roll, in place of any turn
      // FollowRidden gave this frame.
      moved->SetRotation(Quaternion::Euler(xRotation, yRotation, 0));
    }
  }

  // 2. The flying direction.
  float forwardFactor = 0, rightFactor = 0;
  if (InEditor()) {
    forwardFactor = Input::GetKey(KeyCode::W) ? 1.0f : Input::GetKey(KeyCode::S) ? -1.0f : 0.0f;
    rightFactor = Input::GetKey(KeyCode::A) ? -1.0f : Input::GetKey(KeyCode::D) ? 1.0f : 0.0f;
    // In the editor the keys overwrite the button flags every frame, and E wins when both are
    // held.
    movingUp = Input::GetKey(KeyCode::E);
    movingDown = Input::GetKey(KeyCode::Q) && !movingUp;
  } else if (const Joystick* stick = joystick.get()) {
    forwardFactor = stick->Vertical();
    rightFactor = stick->Horizontal();
  }
  direction = moved->forward() * forwardFactor + moved->right() * rightFactor;
  // The buttons replace the vertical part instead of adding to it: a climb of 0.5 from looking
  // upward becomes 1 while up is held.
  if (movingDown)
    direction.y = -1;
  else if (movingUp)
    direction.y = 1;
  const bool moves = movingUp || movingDown || direction.sqrMagnitude() != 0;

  // 3. From where the camera is now, so a ridden object's motion carries over.
  targetPosition = moved->position();

  // 4. Sliding along walls, then flying.
  if (moves) {
    RaycastHit hit;
    if (HitsSolid(targetPosition, direction, 4, layerMask, hit)) direction = SlideAlong(direction, hit.normal);
    // Tests the direction already bent by the longer ray, so the second wall of a corner can bend
    // it once more.
    if (HitsSolid(targetPosition, direction, 1, layerMask, hit)) direction = SlideAlong(direction, hit.normal);
    // The direction is not normalized, so a half-pushed stick flies at half speed: length 0.5 at
    // 10 m/s over 0.02 s moves 0.1 m.
    targetPosition += direction * Speed * Time::deltaTime();
  }

  // 5. Riding on what lies below.
  if (!lockToTarget) {
    RaycastHit hit;
    // Starting 4 m up and reaching 10 m down, the ray finds surfaces up to 6 m below the camera.
    if (Physics::Raycast(targetPosition + Vector3{0, 4, 0}, Vector3::down(), hit, 10, layerMask, true)) {
      // Ride is called only when the object changes. A trigger as the hit leaves the present ride
      // alone, while no hit at all ends it.
      if (!hit.isTrigger() && hit.collider->gameObject()->transform() != ridden_.get())
        Ride(hit.collider->gameObject()->transform());
    } else if (ridden_) {
      Ride(nullptr);
    }
  }

  // 6.
  moved->SetPosition(targetPosition);
}
