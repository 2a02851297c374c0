/*
 * Registers collider and rigid-body fields for data, and holds the box arithmetic behind collider
 * bounds along with the building of layer masks. Colliders work out their bounds and find their
 * body at each call, so the answers follow the transform and hierarchy as they are then.
 */
#include "platform/physics.h"

#include "platform/serialize.h"

namespace engine {

// The constant is there for its initialiser, which registers the names during static
// initialisation.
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
ENGINE_REGISTER(Rigidbody) {
  t.Field("mass", &Rigidbody::mass)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints)
      .Field("velocity", &Rigidbody::velocity)
      .Field("angularVelocity", &Rigidbody::angularVelocity);
}

// The faces count as inside: a box from 0 to 2 on x contains x = 2.
bool Bounds::Contains(Vector3 p) const {
  Vector3 a = min(), b = max();
  return p.x >= a.x && p.y >= a.y && p.z >= a.z && p.x <= b.x && p.y <= b.y && p.z <= b.z;
}
// The boxes must overlap on all three axes; touching is enough, so spans 0..1 and 1..2 meet.
bool Bounds::Intersects(const Bounds& o) const {
  Vector3 a = min(), b = max(), c = o.min(), d = o.max();
  return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(true); }
Bounds Collider::bounds() const { return Bounds{transform()->position(), {}}; }
void Collider::OnEnable() {}
void Collider::OnDisable() {}
void Collider::OnDestroy() {}
// Bounds takes half-extents: a size of (2, 4, 6) reaches (1, 2, 3) either side of the world-space
// centre.
Bounds BoxCollider::bounds() const { return Bounds{transform()->TransformPoint(center), size * 0.5f}; }
// Calls add up rather than replace one another.
void Rigidbody::AddForce(Vector3 force) { pendingForce += force; }
void Rigidbody::OnEnable() {}
void Rigidbody::OnDisable() {}
void Rigidbody::OnDestroy() {}

namespace Physics {
int LayerMask(std::initializer_list<int> layers) {
  int m = 0;
  // Layers 0 and 3 give 1 | 8 = 9. Numbers outside 0..31 are skipped, as an int has no bit for
  // them, and repeats change nothing. Layer 31 is the sign bit, so test a mask against zero with
  // !=, not >.
  for (int l : layers)
    if (l >= 0 && l < 32) m |= 1 << l;
  return m;
}
void SetLayerName(int, std::string) {}
int NameToLayer(std::string_view) { return -1; }
Vector3 gravity() { return {0, -9.81f, 0}; }
void SetGravity(Vector3) {}
std::vector<Collider*> OverlapBox(Vector3, Vector3, Quaternion, int, bool) { return {}; }
bool Raycast(Vector3, Vector3, RaycastHit&, float, int, bool) { return false; }
}  // namespace Physics

}  // namespace engine
