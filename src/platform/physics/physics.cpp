/*
 * Binds the collider and rigid body components to the physics world and gives the game its query
 * functions. Registration runs during static initialisation and names the fields and constraint
 * values for reflection. After that, the enable, disable and destroy hooks add and remove
 * components in the PhysicsWorld singleton, which does the simulation. The Physics functions
 * forward to the same singleton, except for the layer helpers, which use a name table of their
 * own.
 */
#include "platform/physics/physics.h"

#include <array>

#include "platform/data/reflect.h"
#include "platform/physics/physics_world.h"

namespace engine {

static const bool kConstraintNames = RegisterEnum<RigidbodyConstraints>({
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
});

ENGINE_REGISTER(Collider) { t.Field("isTrigger", &Collider::isTrigger); }
ENGINE_REGISTER(BoxCollider) { t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size); }
// pendingForce is not registered: it is per-step state that the step's sync clears.
ENGINE_REGISTER(Rigidbody) {
  t.Field("mass", &Rigidbody::mass)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints)
      .Field("velocity", &Rigidbody::velocity)
      .Field("angularVelocity", &Rigidbody::angularVelocity);
}

bool Bounds::Contains(Vector3 p) const {
  Vector3 a = min(), b = max();
  return p.x >= a.x && p.y >= a.y && p.z >= a.z && p.x <= b.x && p.y <= b.y && p.z <= b.z;
}
// Touching faces count as intersecting here, whereas the oriented test behind OverlapBox rejects
// boxes that only touch.
bool Bounds::Intersects(const Bounds& o) const {
  Vector3 a = min(), b = max(), c = o.min(), d = o.max();
  return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(true); }
// The base class has no shape, so its bounds shrink to a point at the object's position.
Bounds Collider::bounds() const { return Bounds{transform()->position(), {}}; }
void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(this); }
// Harmless after OnDisable: removing a collider that has no entry returns at once.
void Collider::OnDestroy() { PhysicsWorld::Get().RemoveCollider(this); }
Bounds BoxCollider::bounds() const { return WorldBounds(*this); }

// Forces add up until the next fixed step, so two calls of 5 N act as 10 N. That step clears the
// sum even for a frozen body, which ignores it.
void Rigidbody::AddForce(Vector3 force) { pendingForce += force; }
void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }
// With false, colliders stay attached to the disabled body and wait for it; with true, they look
// past it for a body further up.
void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(this, false); }
void Rigidbody::OnDestroy() { PhysicsWorld::Get().RemoveBody(this, true); }

namespace Physics {

namespace {
// Project settings rather than scene state: they survive engine resets.
std::array<std::string, 32>& LayerNames() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int LayerMask(std::initializer_list<int> layers) {
  unsigned m = 0;
  // Layers outside 0 to 31 are skipped; {0, 2} gives 1 | 4 = 5.
  for (int l : layers)
    if (l >= 0 && l < 32) m |= 1u << l;
  return static_cast<int>(m);
}
void SetLayerName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}
int NameToLayer(std::string_view name) {
  // Unnamed slots such as 3 hold empty strings, so an empty name would otherwise match one.
  if (name.empty()) return -1;
  const auto& names = LayerNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

Vector3 gravity() { return PhysicsWorld::Get().gravity(); }
// An engine reset restores the default gravity.
void SetGravity(Vector3 g) { PhysicsWorld::Get().SetGravity(g); }
void SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                  bool queryTriggers) {
  return PhysicsWorld::Get().OverlapBox(center, halfExtents, orientation, layerMask, queryTriggers);
}
// On a miss, hit is left unchanged.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
             bool queryTriggers) {
  return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask, queryTriggers);
}
}  // namespace Physics

}  // namespace engine
