#pragma once
// Rigid bodies and colliders as the game sees them. The physics layer that
// moves them and reports contacts builds on these.
#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class Collider : public Component {
  ENGINE_COMPONENT(Collider, Component, "Physics.Collider")
 public:
  bool isTrigger = false;
};

class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider, Collider, "Physics.BoxCollider")
 public:
  Vector3 center;
  Vector3 size = Vector3::one();
};

enum class RigidbodyConstraints { None = 0, FreezeAll = 126 };

class Rigidbody : public Component {
  ENGINE_COMPONENT(Rigidbody, Component, "Physics.Rigidbody")
 public:
  float mass = 1;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  Vector3 velocity;
  Vector3 angularVelocity;
};

}  // namespace engine
