#include "platform/physics.h"

#include "platform/serialize.h"

namespace engine {

static const bool kConstraintNames = RegisterEnum<RigidbodyConstraints>(
    {{"None", RigidbodyConstraints::None}, {"FreezeAll", RigidbodyConstraints::FreezeAll}});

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

}  // namespace engine
