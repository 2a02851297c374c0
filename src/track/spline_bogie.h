#pragma once
// A bogie: the vehicle's position on the track network, advanced by the
// vehicle's velocity and carried across section ends by the links.
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"

namespace Ostrevan::Kestrune {

class SplineRailwayVehicle;
class SplineReference;

class SplineBogie : public engine::Component {
  ENGINE_COMPONENT(SplineBogie, engine::Component, "Ostrevan.Kestrune.SplineBogie")
 public:
  engine::Ref<SplineRailwayVehicle> parentSRV;  // no unit: the vehicle it carries
  engine::Ref<SplineReference> attachedSpline;  // no unit: the section it is on
  float splineLength = 0;  // m, length of attachedSpline as last measured
  float pos = 0;  // m along attachedSpline from its start
  engine::Vector3 position;  // m, world position last sampled
  engine::Quaternion rotation;  // no unit: world rotation last sampled
  engine::Ref<engine::Rigidbody> derailRB;  // no unit: body that falls free at derailment
  engine::Ref<engine::Collider> derailedCollider;  // no unit: collider switched on at derailment
  float velocity = 0;  // m/s, the vehicle's, in the vehicle's own frame
  bool directionForward = false;  // no unit: front faces growing pos

  void Awake() override;
  void Start() override;

  void CalculatePositionOnSpline();
  void SetBogiePosition();
  float GetLocalZrot() const;
  // parentSRV as it reads now, for the per-frame paths.
  SplineRailwayVehicle* ParentVehicle() { return parentCache_.Get(parentSRV); }
  void SetupBogie(SplineReference* _rail, float _length, float _pos);
  void DerailBogie(engine::Rigidbody* _parRB);

 private:
  void CalculatePos();
  void FindParent();
  // Caches: look-ups of the references that every frame reads, redone when
  // the reference changes or any object is destroyed; no unit.
  engine::RefCache<SplineReference> splineCache_;
  engine::RefCache<SplineRailwayVehicle> parentCache_;
  size_t sampleHint_ = 0;  // no unit: where the last sample was found in the section's table
  engine::Routine DropOff(engine::Ref<engine::Rigidbody> parentBody);
};

}  // namespace Ostrevan::Kestrune
