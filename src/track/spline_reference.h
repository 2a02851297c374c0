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
  engine::Ref<engine::SplineContainer> trackSpline;
  engine::Ref<SplineReference> NextSpline;
  bool NextSplineReverse = false;
  engine::Ref<SplineReference> PrevSpline;
  bool PrevSplineReverse = false;
  float trainBuilderPos = 0;
  float Length = 0;
  float speedLimit = 50;
  float speedLimitMin = 5;
  float speedLimitMax = 60;

  void Awake() override;
  void Start() override;

  float CalculateLength();
  void GetPositionAndRotation(float _t, engine::Vector3& position, engine::Quaternion& rotation) const;
  engine::Vector3 GetPositionOnSpline(float _t) const;

  // Editor action: the speed limit from the curvature of the track pieces
  // laid along the section.
  void CalculateMaxSpeed();

 private:
  float CalculateRadiusOfCurvature(const engine::Transform* _p1, const engine::Transform* _p2) const;
};

}  // namespace Ostrevan::Kestrune
