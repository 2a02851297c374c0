// The track curve: lengths, arc-length sampling, facing and the owner's frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "platform/spline/spline.h"

using namespace engine;

namespace {

class Splines : public enginetest::EngineTest {
 protected:
  SplineContainer* Make(std::vector<BezierKnot> knots) {
    auto* s = CreateGameObject("Track")->AddComponent<SplineContainer>();
    s->knots = std::move(knots);
    return s;
  }
  // A quarter circle of radius r from (r, 0, 0) to (0, 0, r), turning left.
  static std::vector<BezierKnot> QuarterCircle(float r) {
    // The usual handle length for drawing a quarter circle as one cubic: 4/3 * (sqrt(2) - 1) times
    // the radius, or about 55.2 for a radius of 100. Tangents are offsets from their knot, not
    // positions.
    const float k = 0.5522847f * r;
    BezierKnot a, b;
    a.position = {r, 0, 0};
    a.tangentOut = {0, 0, k};
    b.position = {0, 0, r};
    b.tangentIn = {k, 0, 0};
    return {a, b};
  }
};

TEST_F(Splines, StraightLineLengthAndSamples) {
  auto* s = Make(SplineContainer::ThroughPoints({{0, 0, 0}, {0, 0, 100}}));
  EXPECT_NEAR(s->CalculateLength(), 100, 1e-3);
  EXPECT_NEAR(s->EvaluatePosition(0.25f).z, 25, 1e-3);
  EXPECT_NEAR(s->EvaluatePosition(-1).z, 0, 1e-4);  // clamped
  EXPECT_NEAR(s->EvaluatePosition(2).z, 100, 1e-3);
  SplineSample m = s->Evaluate(0.5f);
  EXPECT_NEAR(m.tangent.z, 1, 1e-5);
  EXPECT_NEAR(m.up.y, 1, 1e-5);
}

TEST_F(Splines, FractionIsProportionalToArcLength) {
  // Uneven knots: a short first segment and a long second one.
  auto* s = Make(SplineContainer::ThroughPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 100}}));
  float length = s->CalculateLength();
  EXPECT_NEAR(length, 100, 0.05);
  // Fraction 0.1 must land on the middle knot at z = 10. Sharing the fraction equally between the
  // two segments would reach that knot only at 0.5.
  for (float f : {0.05f, 0.1f, 0.3f, 0.77f}) EXPECT_NEAR(s->EvaluatePosition(f).z, f * length, 0.05) << f;
}

TEST_F(Splines, CurveLengthAndMidpointOfAQuarterCircle) {
  auto* s = Make(QuarterCircle(100));
  // The expected arc is about 157.08. A cubic only approximates a circle, straying by under 0.03
  // at this radius, so the tolerances here cannot be made arbitrarily tight.
  EXPECT_NEAR(s->CalculateLength(), 100 * Mathf::PI / 2, 0.1);
  Vector3 mid = s->EvaluatePosition(0.5f);
  EXPECT_NEAR(mid.x, mid.z, 0.05);  // halfway along the arc is at 45 degrees
  EXPECT_NEAR(mid.magnitude(), 100, 0.05);
  // Facing along growing fraction: at the start the curve runs along +z.
  SplineSample start = s->Evaluate(0);
  EXPECT_NEAR(start.tangent.z, 1, 1e-3);
  EXPECT_NEAR(Quaternion::Angle(start.rotation, Quaternion::identity()), 0, 0.1);
}

TEST_F(Splines, TabledFacingFollowsTheCurveDirection) {
  auto* s = Make(QuarterCircle(100));
  for (float f = 0; f <= 1.0f; f += 0.037f) {
    // Clamping both neighbours keeps them on the curve, so the difference is one-sided at the
    // start. There the chord spans 0.001 of a 90 degree turn and differs from the true direction
    // by about 0.045 degrees, just inside the limit of 0.05.
    Vector3 a = s->EvaluatePosition(std::max(0.0f, f - 0.001f));
    Vector3 b = s->EvaluatePosition(std::min(1.0f, f + 0.001f));
    Vector3 along = (b - a).normalized();
    Vector3 facing = s->Evaluate(f).tangent;
    EXPECT_LT(Vector3::Angle(along, facing), 0.05f) << f;
  }
}

TEST_F(Splines, RollTurnsTheUpDirection) {
  auto knots = SplineContainer::ThroughPoints({{0, 0, 0}, {0, 0, 50}});
  // Equal roll at both knots makes the expected value 10 at the midpoint, however roll is blended
  // between them.
  knots[0].roll = 10;
  knots[1].roll = 10;
  auto* s = Make(knots);
  SplineSample m = s->Evaluate(0.5f);
  EXPECT_NEAR(m.rotation.eulerAngles().z, 10, 1e-3);
  EXPECT_LT(m.up.x, 0);  // rolled about forward: right toward up, so up leans left
}

TEST_F(Splines, SamplesFollowTheOwnersTransform) {
  auto* s = Make(SplineContainer::ThroughPoints({{0, 0, 0}, {0, 0, 10}}));
  s->transform()->SetPosition({5, 1, 0});
  // A yaw of 90 degrees turns local +z into world +x, so the far knot at local z = 10 lands at x =
  // 5 + 10 = 15 and keeps the owner's height of 1.
  s->transform()->SetEulerAngles({0, 90, 0});
  Vector3 end = s->EvaluatePosition(1);
  EXPECT_NEAR(end.x, 15, 1e-3);
  EXPECT_NEAR(end.y, 1, 1e-4);
  EXPECT_NEAR(s->Evaluate(0.5f).tangent.x, 1, 1e-4);
  s->transform()->SetLocalScale({2, 2, 2});
  // Length is measured after the owner's scale: 10 local units become 20.
  EXPECT_NEAR(s->CalculateLength(), 20, 1e-3);
}

TEST_F(Splines, FewerThanTwoKnotsCannotBeMeasured) {
  auto* s = Make({});
  // An arbitrary starting value that shows a failed measurement leaves the output untouched.
  float length = 7;
  std::string error;
  EXPECT_FALSE(s->TryCalculateLength(length, &error));
  EXPECT_EQ(length, 7);
  EXPECT_FALSE(error.empty());
}

TEST_F(Splines, KnotsLoadFromSceneData) {
  // The handles lie on the line between the knots, each a third of the way in, so the curve is
  // straight and its length is the knot distance of 30. Fields a knot leaves out, such as the
  // first one's tangentIn, must not prevent loading.
  Write("s.json", R"({"objects": [{"name": "Track", "components": [{"type": "Splines.SplineContainer", "fields": {
    "knots": [{"position": [0, 0, 0], "tangentOut": [0, 0, 10]}, {"position": [0, 0, 30], "tangentIn": [0, 0, -10]}]}}]}]})");
  Load("s.json");
  auto* s = FindObjectOfType<SplineContainer>();
  ASSERT_NE(s, nullptr);
  EXPECT_NEAR(s->CalculateLength(), 30, 1e-3);
}

}  // namespace
