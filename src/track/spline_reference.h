#pragma once
// One track section: a spline with optional links to the neighbouring
// sections at each end, a speed limit and an optional builder position.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/spline/spline.h"

namespace Ostrevan::Kestrune {

class SplineReference : public engine::Component {
  ENGINE_COMPONENT(SplineReference, engine::Component, "Ostrevan.Kestrune.SplineReference")
 public:
  engine::Ref<engine::SplineContainer> trackSpline;  // no unit: the section's curve, sampled by fraction 0..1
  engine::Ref<SplineReference> NextSpline;  // no unit: section joined at the end, may be absent
  bool NextSplineReverse = false;  // no unit: true when the end meets the next section's end
  engine::Ref<SplineReference> PrevSpline;  // no unit: section joined at the start, may be absent
  bool PrevSplineReverse = false;  // no unit: true when the start meets the previous section's start
  float trainBuilderPos = 0;  // m from the start; 0 means no builder position
  float Length = 0;  // m; cache of the spline's length, refreshed by CalculateLength
  float speedLimit = 50;  // m/s; the editor takes sqrt(tightest radius in m) as m/s
  float speedLimitMin = 5;  // m/s, lower clamp of the computed limit
  float speedLimitMax = 60;  // m/s, upper clamp of the computed limit

  void Awake() override;
  void Start() override;

  float CalculateLength();
  // hint: the caller's own search hint for the spline (see EvaluatePose).
  void GetPositionAndRotation(float _t, engine::Vector3& position, engine::Quaternion& rotation,
                              size_t* hint = nullptr) const;
  engine::Vector3 GetPositionOnSpline(float _t) const;

  // Editor action: the speed limit from the curvature of the track pieces
  // laid along the section.
  void CalculateMaxSpeed();

 private:
  float CalculateRadiusOfCurvature(const engine::Transform* _p1, const engine::Transform* _p2) const;
  // Look-up of trackSpline for the bogies' samples; no unit.
  mutable engine::RefCache<engine::SplineContainer> splineCache_;
};

}  // namespace Ostrevan::Kestrune
