#include "track/spline_reference.h"

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/data/reflect.h"
#include "track/railway_piece.h"
#include "track/track_hooks.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(SplineReference) {
  t.Field("trackSpline", &SplineReference::trackSpline)
      .Field("NextSpline", &SplineReference::NextSpline)
      .Field("NextSplineReverse", &SplineReference::NextSplineReverse)
      .Field("PrevSpline", &SplineReference::PrevSpline)
      .Field("PrevSplineReverse", &SplineReference::PrevSplineReverse)
      .Field("trainBuilderPos", &SplineReference::trainBuilderPos).Unit("m")
      .Field("Length", &SplineReference::Length).Unit("m")
      .Field("speedLimit", &SplineReference::speedLimit).Unit("m/s")
      .Field("speedLimitMin", &SplineReference::speedLimitMin).Unit("m/s")
      .Field("speedLimitMax", &SplineReference::speedLimitMax).Unit("m/s");
  t.Method("CalculateLength", &SplineReference::CalculateLength);
  t.Method("CalculateMaxSpeed", &SplineReference::CalculateMaxSpeed);
}

void SplineReference::Awake() { CalculateLength(); }

void SplineReference::Start() {
  if (trainBuilderPos == 0 || !TrackHooks::registerTrainBuilderIcon) return;
  // A section without length has no place for the icon (its position is a
  // fraction of the length) and no room for a train.
  if (Length == 0) {
    engine::Log::Warning("Track section has a builder position but no length; it gets no builder icon", this);
    return;
  }
  TrackHooks::registerTrainBuilderIcon(this, trainBuilderPos);
}

float SplineReference::CalculateLength() {
  std::string error;
  float measured = 0;
  if (!trackSpline) {
    error = "the section has no spline";
  } else if (trackSpline->TryCalculateLength(measured, &error)) {
    Length = measured;
    return Length;
  }
  // A section that cannot be measured keeps what it had; it carries no
  // vehicles until its spline is fixed.
  engine::Log::Error("Cannot measure the track spline: " + error, this);
  return Length;
}

void SplineReference::GetPositionAndRotation(float _t, engine::Vector3& position, engine::Quaternion& rotation,
                                             size_t* hint) const {
  const engine::SplineContainer* spline = splineCache_.Get(trackSpline);
  if (!spline) {
    position = transform()->position();
    rotation = transform()->rotation();
    return;
  }
  spline->EvaluatePose(_t, position, rotation, hint);
}

engine::Vector3 SplineReference::GetPositionOnSpline(float _t) const {
  if (!trackSpline) return transform()->position();
  return trackSpline->EvaluatePosition(_t);
}

void SplineReference::CalculateMaxSpeed() {
  // The section's own object first, then its active descendants depth first.
  std::vector<RailwayPiece*> pieces = GetComponentsInChildren<RailwayPiece>();
  float m = 1000;
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    float r = CalculateRadiusOfCurvature(pieces[i]->transform(), pieces[i + 1]->transform());
    // The square root of the radius in metres serves as the speed in m/s; a
    // straight pair gives an infinite radius (or NaN when both pieces sit on
    // one spot) and never lowers the limit.
    float v = engine::Mathf::Sqrt(r);
    if (v < m) m = v;
  }
  speedLimit = engine::Mathf::Clamp(m, speedLimitMin, speedLimitMax);
}

float SplineReference::CalculateRadiusOfCurvature(const engine::Transform* _p1,
                                                  const engine::Transform* _p2) const {
  float a = _p1->localEulerAngles().y - _p2->localEulerAngles().y;
  if (a > 180)
    a -= 360;
  else if (a < -180)
    a += 360;
  float c = engine::Vector3::Distance(_p1->position(), _p2->position());
  return engine::Mathf::Abs(c / (2 * engine::Mathf::Sin(a * engine::Mathf::Deg2Rad / 2)));
}

}  // namespace Ostrevan::Kestrune
