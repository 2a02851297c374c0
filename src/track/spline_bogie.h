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
  engine::Ref<SplineRailwayVehicle> parentSRV;
  engine::Ref<SplineReference> attachedSpline;
  float splineLength = 0;
  float pos = 0;
  engine::Vector3 position;
  engine::Quaternion rotation;
  engine::Ref<engine::Rigidbody> derailRB;
  engine::Ref<engine::Collider> derailedCollider;
  float velocity = 0;
  bool directionForward = false;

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
  // Look-ups of the references that every frame reads; no unit.
  engine::RefCache<SplineReference> splineCache_;
  engine::RefCache<SplineRailwayVehicle> parentCache_;
  size_t sampleHint_ = 0;  // no unit: where the last sample was found in the section's table
  engine::Routine DropOff(engine::Ref<engine::Rigidbody> parentBody);
};

}  // namespace Ostrevan::Kestrune
