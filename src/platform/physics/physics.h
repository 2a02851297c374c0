#pragma once
// Rigid bodies, colliders, contacts and queries as the game sees them. The
// physics world (physics_world.cpp, backed by Bullet) steps the bodies at
// every fixed step and reports trigger and collision contacts afterwards.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace engine {

class Rigidbody;

// World-space axis-aligned box.
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half size
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(Vector3 p) const;
  bool Intersects(const Bounds& other) const;
};

class Collider : public Component {
  ENGINE_COMPONENT(Collider, Component, "Physics.Collider")
 public:
  bool isTrigger = false;
  // The rigid body on this object or its nearest ancestor, if any.
  Rigidbody* attachedRigidbody() const;
  virtual Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider, Collider, "Physics.BoxCollider")
 public:
  Vector3 center;
  Vector3 size = Vector3::one();
  Bounds bounds() const override;
};

// Bit flags, as a game engine numbers them.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezePosition = 14,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezeRotation = 112,
  FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}

// A body with every constraint frozen (or kinematic) follows its object's
// transform as the game moves it, and its velocities stay the game's; with
// constraints released the dynamics move it and write its pose and
// velocities back. A body with no collider in the world is not simulated.
class Rigidbody : public Component {
  ENGINE_COMPONENT(Rigidbody, Component, "Physics.Rigidbody")
 public:
  float mass = 1;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  Vector3 velocity;
  Vector3 angularVelocity;  // radians per second

  bool frozen() const { return isKinematic || constraints == RigidbodyConstraints::FreezeAll; }
  void AddForce(Vector3 force);  // newtons, for one fixed step

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Vector3 pendingForce;
};

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // from the other collider towards this one
  float separation = 0;
};

// What a collision-enter hook receives.
struct Collision {
  Collider* collider = nullptr;     // the other collider
  Rigidbody* rigidbody = nullptr;   // the other collider's rigid body, or none
  GameObject* gameObject = nullptr; // the other collider's object
  Vector3 impulse;                  // total impulse of the contact, N s
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;  // of the face the ray entered
  float distance = 0;
  bool isTrigger() const { return collider && collider->isTrigger; }
  Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
};

namespace Physics {
// Layers 0 to 31; a mask has bit n set for layer n.
constexpr int kAllLayers = ~0;
int LayerMask(std::initializer_list<int> layers);
void SetLayerName(int layer, std::string name);
int NameToLayer(std::string_view name);  // -1 when unknown

Vector3 gravity();
void SetGravity(Vector3 g);

// Queries see every transform as the game has left it: they first bring
// the world up to date (SyncTransforms), as the physics step does.
void SyncTransforms();

// Colliders whose shape overlaps the box, in a stable order (creation order).
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
                                  int layerMask = kAllLayers, bool queryTriggers = true);
// The nearest hit along the ray; a zero-length direction hits nothing, nor
// does a ray hit a box it starts inside.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
             int layerMask = kAllLayers, bool queryTriggers = true);
}  // namespace Physics

}  // namespace engine
