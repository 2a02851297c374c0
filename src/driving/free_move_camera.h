#pragma once
// The free-flying camera of a region: the player looks round by dragging
// (a mouse on a desktop), flies with the on-screen joystick and the up and
// down buttons (W, A, S, D, E, Q in the editor), slides along walls and
// rides along with whatever lies below it.
//
// Riding does not parent the camera under the ridden object: each frame the
// camera is carried by the ridden object's motion since the last one, as a
// parent would carry it, so a ridden container or wreck that is destroyed
// never takes the camera along.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace engine {
class Joystick;
class VirtualCamera;
}  // namespace engine

class FreeMoveCamera : public engine::Component {
  ENGINE_COMPONENT(FreeMoveCamera, engine::Component, "FreeMoveCamera")
 public:
  engine::Ref<engine::Transform> targetLookAt;  // no unit: what the camera may look at (the driven locomotive)
  float mouseSensitivity = 100;  // degrees per pixel of drag and per degree of field of view
  int layerMask = ~0;  // no unit: layers the wall and ground rays hit
  engine::Ref<engine::VirtualCamera> cam;  // no unit: the rig's virtual camera (lens and look-at)
  engine::Ref<engine::Transform> camTransform;  // no unit: what is moved and turned
  float Speed = 0;  // m/s, from the settings at start
  bool lockToTarget = false;  // no unit: while set, the camera neither starts nor stops riding
  bool allowRotate = true;  // no unit: looking is on
  engine::Ref<engine::GameObject> objJoystick;  // no unit: shown while the camera is on
  engine::Ref<engine::Joystick> joystick;  // no unit: its axes, each -1..1
  engine::Vector3 direction;  // no unit: this frame's flying direction (length up to about 1.4)

  void AllowRotate(bool value);
  void SetUp(bool enable);
  void SetDown(bool enable);
  void ToggleTargetLookAt();
  void ToggleTargetLookAt(bool active);
  void ToggleTargetLock();

  // What the camera rides on; null while free.
  engine::Transform* ridden() const { return ridden_.get(); }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Starts or stops riding, keeping the camera's pose in the world.
  void Ride(engine::Transform* object);
  // Notes where the ridden object is, to carry the camera from there.
  void NoteRiddenPose();
  // Carries the camera with the ridden object's motion since it was noted.
  void FollowRidden();

  float xRotation = 0;  // degrees of pitch
  float yRotation = 0;  // degrees of yaw
  bool movingUp = false;  // no unit: the up button is held
  bool movingDown = false;  // no unit: the down button is held
  int rotTouch = 0;  // no unit: index of the looking touch
  engine::Vector2 lasttpos;  // pixels: the mouse position at the last look
  engine::Vector3 targetPosition;  // m, world: the position worked out this frame
  engine::Ref<engine::Transform> ridden_;  // no unit: the object ridden on; absent while free or once it is gone
  engine::Vector3 riddenPosition_;  // m, world: the ridden object's position when last noted
  engine::Quaternion riddenRotation_;  // no unit: its world rotation when last noted
};
