#pragma once
// The physics world behind Collider, Rigidbody and Physics:: (physics.h),
// backed by Bullet. Bullet's headers stay inside physics_world.cpp, so game
// code never sees them.
//
// Each fixed step, after the fixed-step hooks, the world syncs the frozen
// bodies and every collider from their transforms, steps Bullet once by the
// fixed step, writes the free bodies back to their transforms and then
// reports trigger enter/stay/exit and collision enter to the objects.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/physics/physics.h"

namespace engine {

class PhysicsWorld {
 public:
  // The one world. Its first use registers the physics step as a fixed
  // phase of the engine and a reset handler that clears it.
  static PhysicsWorld& Get();

  // Called by the components' enable, disable and destroy hooks.
  void AddCollider(Collider* collider);
  void RemoveCollider(Collider* collider);
  void AddBody(Rigidbody* body);
  // destroyed: the component is going away for good, so its colliders
  // look further up for a body (or become static) instead of waiting.
  void RemoveBody(Rigidbody* body, bool destroyed);

  // One physics step of dt seconds with its reports (the fixed phase).
  void Step(float dt);
  // Brings every collider and frozen body up to date with its transform.
  void SyncTransforms();
  // Drops every collider, body and contact and restores the defaults.
  void Clear();

  std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                    bool queryTriggers);
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
               bool queryTriggers);

  Vector3 gravity() const;
  void SetGravity(Vector3 g);

  // For tests and diagnostics: colliders that take part, bodies in Bullet's
  // world, and trigger and touching collision pairs as of the last step.
  size_t colliderCount() const;
  size_t bodyCount() const;
  size_t triggerPairCount() const;
  size_t contactPairCount() const;

  struct Impl;

 private:
  PhysicsWorld();
  ~PhysicsWorld();
  std::unique_ptr<Impl> impl_;
};

// The world-space box around a box collider as its transform is now.
Bounds WorldBounds(const BoxCollider& box);

}  // namespace engine
