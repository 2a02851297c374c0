#include "track/spline_reference.h"

#include "platform/serialize.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(SplineReference) {
  t.Field("trackSpline", &SplineReference::trackSpline)
      .Field("NextSpline", &SplineReference::NextSpline)
      .Field("NextSplineReverse", &SplineReference::NextSplineReverse)
      .Field("PrevSpline", &SplineReference::PrevSpline)
      .Field("PrevSplineReverse", &SplineReference::PrevSplineReverse)
      .Field("trainBuilderPos", &SplineReference::trainBuilderPos)
      .Field("Length", &SplineReference::Length)
      .Field("speedLimit", &SplineReference::speedLimit)
      .Field("speedLimitMin", &SplineReference::speedLimitMin)
      .Field("speedLimitMax", &SplineReference::speedLimitMax);
  t.Method("CalculateLength", &SplineReference::CalculateLength);
  t.Method("CalculateMaxSpeed", &SplineReference::CalculateMaxSpeed);
}

void SplineReference::Awake() {}
void SplineReference::Start() {}
float SplineReference::CalculateLength() { return Length; }
void SplineReference::GetPositionAndRotation(float, engine::Vector3&, engine::Quaternion&) const {}
engine::Vector3 SplineReference::GetPositionOnSpline(float) const { return {}; }
void SplineReference::CalculateMaxSpeed() {}
float SplineReference::CalculateRadiusOfCurvature(const engine::Transform*, const engine::Transform*) const { return 0; }

}  // namespace Ostrevan::Kestrune
