/*
 * Pins down the numeric behaviour of the scalar helpers, vectors, quaternions and colours. Most
 * checks compare a result with values worked out by hand; others test a property over many inputs,
 * such as a spring never passing its target or angles rebuilding the same rotation. Exact
 * comparison is used where a function must land precisely on a value, and the two helpers below
 * allow for rounding elsewhere. The spring tests feed the velocity from one call into the next,
 * since that is the state the motion depends on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/math.h"

namespace engine {
namespace {

// The tolerance applies to each component, not to the distance. A NaN component fails, because
// every comparison with NaN is false.
testing::AssertionResult Near(Vector3 actual, Vector3 expected, float eps = 1e-5f) {
  if (std::fabs(actual.x - expected.x) <= eps && std::fabs(actual.y - expected.y) <= eps &&
      std::fabs(actual.z - expected.z) <= eps)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << actual << " is not within " << eps << " of " << expected;
}

// Compares rotations rather than components: q and -q turn vectors the same way and count as equal
// here.
testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float eps = 1e-5f) {
  if (Quaternion::Approximately(actual, expected, eps)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << actual << " is not the rotation " << expected;
}

// ------------------------------------------------------------------ Mathf

TEST(Mathf, RoundToIntSendsHalvesToTheEvenNeighbour) {
  // The last two rows lie outside the int range and must stick at its ends. The lowest int is
  // written as a subtraction because 2147483648 does not itself fit an int.
  struct Case {
    float in;
    int out;
  } cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},   {3.5f, 4},    {-0.5f, 0},  {-1.5f, -2},
               {-2.5f, -2}, {0.49f, 0},  {0.51f, 1},  {-0.51f, -1}, {2.4999f, 2}, {7.0f, 7},
               {-7.0f, -7}, {1e10f, 2147483647}, {-1e10f, -2147483647 - 1}};
  for (const Case& c : cases) EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << "RoundToInt(" << c.in << ")";
  // NaN has no nearest integer and is defined to give 0.
  EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
  EXPECT_EQ(Mathf::Round(-2.5f), -2.0f);
  EXPECT_EQ(Mathf::Round(8388609.0f), 8388609.0f);  // above 2^23 every float is whole
}

TEST(Mathf, FloorAndCeilToIntGoDownAndUpAlsoForNegatives) {
  // A plain cast to int would cut -0.5 to 0, so the negative inputs are what tell flooring from
  // truncation.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::FloorToInt(1.99f), 1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
  EXPECT_EQ(Mathf::CeilToInt(3.0f), 3);
}

TEST(Mathf, ClampLerpAndInverseLerpStayInRange) {
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(Mathf::Clamp(7, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
  EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 3.0f), 4.0f);
  EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  // The range may run downwards: (3.5 - 4) / (2 - 4) = 0.25.
  EXPECT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
  // A range of no length gives 0 instead of dividing by zero.
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
}

TEST(Mathf, SignTreatsZeroAsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  // Negative zero compares equal to zero, so its sign bit must not show in the result.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(Mathf, RepeatAndDeltaAngleWrap) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
  // The remainder takes the sign of the length, not of the value: C's fmod would give -10 here.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
  // 540 wraps to 180, and an exact half turn reads as +180, not -180.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
  // The short way from 350 to 10 is up through 360, so a step of 5 gives 355 and not 345.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
}

TEST(Mathf, ApproximatelyIsRelative) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
  // The tolerance grows with the values: 0.5 is accepted at a million, while 0.0001 is refused at
  // 1.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, MoveTowardsStepsWithoutOvershoot) {
  // A step longer than the gap, as in 0 to 10 by 30, or exactly as long, as in 0 to 2 by 2, ends
  // on the target itself.
  struct Case {
    float current, target, delta, out;
  } cases[] = {{0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, -1, 0.25f, -0.25f},
               {0, 2, 2, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(Mathf::MoveTowards(c.current, c.target, c.delta), c.out)
        << c.current << " -> " << c.target << " by " << c.delta;
}

TEST(Mathf, SmoothDampFirstStepMatchesTheSpringFormula) {
  // omega = 2 / 1, x = 0.2, decay = 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
  float velocity = 0;
  // The terms add up to 1 + 0.2 + 0.0192 + 0.00188 = 1.22108. One step therefore gives a value of
  // about 0.0173 and a velocity of about 0.328, which the call writes back into its argument.
  float out = Mathf::SmoothDamp(0.0f, 1.0f, velocity, 1.0f, 0.1f);
  const float decay = 1.0f / 1.22108f;
  EXPECT_NEAR(out, 1.0f - 1.2f * decay, 1e-6f);
  EXPECT_NEAR(velocity, 0.4f * decay, 1e-6f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershootAndRestsAtTarget) {
  // The last two rows are the hard ones: a frame ten times the smooth time, and a smooth time of
  // zero, which must not end in a division by zero.
  struct Case {
    float from, to, smoothTime, dt;
  } cases[] = {{0, 10, 0.3f, 1.0f / 60}, {5, -3, 1.0f, 0.02f}, {0, 1, 0.1f, 1.0f}, {0, 1, 0, 0.05f}};
  for (const Case& c : cases) {
    float value = c.from, velocity = 0;
    float previousGap = std::fabs(c.to - c.from);
    for (int i = 0; i < 2000; ++i) {
      value = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, c.dt);
      float gap = c.to - value;
      // The product is negative only when the remaining gap has changed sign. Going from 5 to -3,
      // both factors are negative until the target is passed.
      ASSERT_GE(gap * (c.to - c.from), 0.0f) << "overshot at step " << i;
      ASSERT_LE(std::fabs(gap), previousGap) << "moved away at step " << i;
      previousGap = std::fabs(gap);
    }
    EXPECT_NEAR(value, c.to, 1e-4f);
    EXPECT_NEAR(velocity, 0.0f, 1e-3f);
  }
}

TEST(Mathf, SmoothDampStopsOnTheTargetWhenArrivingFast) {
  // Coming in with a large velocity the spring would swing past the target.
  float value = 0, velocity = 40;
  bool arrived = false;
  // By the spring formula the first step reaches about 0.74 and the second would go past 1, so it
  // must be cut off at the target.
  for (int i = 0; i < 100 && !arrived; ++i) {
    value = Mathf::SmoothDamp(value, 1.0f, velocity, 0.5f, 0.02f);
    ASSERT_LE(value, 1.0f) << "step " << i;
    // Exact equality is intended: a stopped spring sits on the target, not merely near it.
    arrived = value == 1.0f;
  }
  EXPECT_TRUE(arrived);
  // Left-over speed would carry the value past the target on the next call.
  EXPECT_EQ(velocity, 0.0f);

  // At 40 units per second the first step alone would pass 0.5. The second call checks that a
  // spring already stopped stays where it is.
  Vector3 v3, velocity3(0, 0, 40);
  v3 = Vector3::SmoothDamp(v3, {0, 0, 0.5f}, velocity3, 0.5f, 0.02f);
  v3 = Vector3::SmoothDamp(v3, {0, 0, 0.5f}, velocity3, 0.5f, 0.02f);
  EXPECT_EQ(v3, Vector3(0, 0, 0.5f));
  EXPECT_EQ(velocity3, Vector3::zero());
}

TEST(Mathf, SmoothDampKeepsItsVelocityStateBetweenCalls) {
  // Restarting from rest every frame is slower than carrying the velocity on.
  float carried = 0, carriedVelocity = 0, restarted = 0;
  for (int i = 0; i < 10; ++i) {
    carried = Mathf::SmoothDamp(carried, 1.0f, carriedVelocity, 0.5f, 0.02f);
    // Throws the velocity away on every step, which is the mistake the carried variable is
    // compared with.
    float fresh = 0;
    restarted = Mathf::SmoothDamp(restarted, 1.0f, fresh, 0.5f, 0.02f);
  }
  EXPECT_GT(carried, restarted * 1.5f);
  EXPECT_GT(carriedVelocity, 0.0f);
}

TEST(Mathf, SmoothDampMaxSpeedLimitsProgress) {
  float value = 0, velocity = 0;
  for (int i = 0; i < 50; ++i) value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.5f, 0.02f, 2.0f);
  // Fifty steps of 0.02 s make one second, so a limit of 2 units per second allows 2 at most. The
  // lower bound below shows that the limit does not stall the motion.
  EXPECT_LE(value, 2.0f);
  EXPECT_GT(value, 1.0f);
  EXPECT_LE(velocity, 2.0f);
}

TEST(Mathf, SmoothDampZeroFrameTimeStaysPut) {
  float velocity = 0;
  EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, velocity, 0.2f, 0.0f), 3.0f);
  // Dividing by the zero frame time could leave NaN in the velocity, and NaN would fail this
  // comparison.
  EXPECT_EQ(velocity, 0.0f);
  EXPECT_EQ(Mathf::SmoothDamp(1.0f, 3.0f, velocity, 0.2f, 0.0f), 1.0f);
}

// ------------------------------------------------------------------ vectors

TEST(Vector3, CrossFollowsTheComponentFormula) {
  // With x right, y up and z forward the formula gives right x up = forward. Swapping the factors
  // flips the sign, as the third check shows.
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::up()), Vector3::left());
  EXPECT_EQ(Vector3::Cross(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(-3, 6, -3));
}

TEST(Vector3, NormalizedIsUnitOrZeroForTinyVectors) {
  EXPECT_TRUE(Near(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f}));
  // Vectors this short give zero rather than a direction, so a caller cannot count on a result of
  // length 1.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
  Vector3 v(0, -2, 0);
  v.Normalize();
  EXPECT_EQ(v, Vector3::down());
  EXPECT_FLOAT_EQ(Vector3(2, 3, 6).magnitude(), 7.0f);
  EXPECT_EQ(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
}

TEST(Vector3, OperatorsAndEquality) {
  Vector3 v(1, 2, 3);
  EXPECT_EQ(v + Vector3::one(), Vector3(2, 3, 4));
  EXPECT_EQ(-v, Vector3(-1, -2, -3));
  EXPECT_EQ(2.0f * v, v * 2.0f);
  EXPECT_EQ(v / 2.0f, Vector3(0.5f, 1, 1.5f));
  v += {1, 1, 1};
  v *= 2;
  EXPECT_EQ(v, Vector3(4, 6, 8));
  // Equality is tight enough to tell values 0.0001 apart, so it is no substitute for Near after
  // rounding.
  EXPECT_NE(v, Vector3(4, 6, 8.0001f));
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 0, -1}), Vector3(2, 0, -3));
  EXPECT_EQ(Vector3::Min({1, 5, 3}, {2, 0, 3}), Vector3(1, 0, 3));
  EXPECT_EQ(Vector3::Max({1, 5, 3}, {2, 0, 3}), Vector3(2, 5, 3));
}

TEST(Vector3, AngleInDegrees) {
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::forward()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::left()), 180.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle({1, 1, 0}, {5, 0, 0}), 45.0f);
  // Must be exactly zero, although rounding can push the computed cosine of equal directions
  // slightly off 1.
  EXPECT_EQ(Vector3::Angle({2, 3, 4}, {2, 3, 4}), 0.0f);
  // A zero vector has no direction, and the angle to it is defined as 0.
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
  // The cosine here is about 1 - 5e-7, only some eight float steps below 1, so a float arccosine
  // of it would miss this tolerance.
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 0.001f, 0}), 0.0572958f, 1e-5f);
}

TEST(Vector3, ProjectionsAndClampMagnitude) {
  EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
  // Projecting onto a vector without direction gives zero instead of a division by zero.
  EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero());
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 0, 10}, 2), {0, 0, 2}));
  // The length of about 1.41 is within the limit, so the vector must come back unchanged.
  EXPECT_EQ(Vector3::ClampMagnitude({1, 1, 0}, 2), Vector3(1, 1, 0));
}

TEST(Vector3, LerpClampsAndMoveTowardsStopsOnTarget) {
  Vector3 a(0, 0, 0), b(2, 4, 6);
  EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(1, 2, 3));
  EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(4, 8, 12));
  // The distance is 5, so a step of 2.5 goes half way. The steps of 5 and 50 below both end
  // exactly on the target.
  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {3, 0, 4}, 2.5f), {1.5f, 0, 2}));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 0, 4}, 5.0f), Vector3(3, 0, 4));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 0, 4}, 50.0f), Vector3(3, 0, 4));
  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 4}, 1.0f), Vector2(0, 1));
  EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 2}, 5.0f), Vector2(2, 2));
}

TEST(Vector3, SmoothDampAlongOneAxisMatchesTheScalarSpring) {
  Vector3 current(0, 1, 0), velocity;
  float scalar = 0, scalarVelocity = 0;
  for (int i = 0; i < 300; ++i) {
    current = Vector3::SmoothDamp(current, {7, 1, 0}, velocity, 0.4f, 1.0f / 60);
    scalar = Mathf::SmoothDamp(scalar, 7.0f, scalarVelocity, 0.4f, 1.0f / 60);
    // Exact equality demands that the vector version rounds just as the scalar one does when the
    // motion lies along one axis.
    ASSERT_EQ(current.x, scalar) << "step " << i;
    ASSERT_EQ(velocity.x, scalarVelocity) << "step " << i;
    ASSERT_EQ(current.y, 1.0f);
  }
}

TEST(Vector3, SmoothDampConvergesAsAWholeWithoutOvershoot) {
  const Vector3 target(3, -4, 12);
  Vector3 current, velocity;
  for (int i = 0; i < 600; ++i) {
    current = Vector3::SmoothDamp(current, target, velocity, 0.25f, 0.05f);
    // The dot product grows along the line to the target and equals 9 + 16 + 144 = 169 on reaching
    // it, so a larger value means the target was passed.
    ASSERT_LE(Vector3::Dot(current, target), target.sqrMagnitude()) << "overshot at step " << i;
  }
  EXPECT_TRUE(Near(current, target, 1e-4f));
  EXPECT_TRUE(Near(velocity, Vector3::zero(), 1e-3f));
}

TEST(Vector3, SmoothDampMaxSpeedLimitsTheLengthNotEachComponent) {
  // Were each component limited on its own, the diagonal speed could reach about 2.83 instead of
  // 2.
  Vector3 current, velocity;
  for (int i = 0; i < 50; ++i)
    current = Vector3::SmoothDamp(current, {100, 100, 0}, velocity, 0.5f, 0.02f, 2.0f);
  // One second at no more than 2 m/s along the diagonal.
  EXPECT_LE(current.magnitude(), 2.0f);
  EXPECT_GT(current.magnitude(), 1.0f);
  // The limit shortens the motion without turning it.
  EXPECT_FLOAT_EQ(current.x, current.y);
}

// ------------------------------------------------------------------ rotations

TEST(Quaternion, EulerTurnsTheWayOfALeftHandedYUpFrame) {
  // Positive yaw turns forward to the right, positive pitch tips forward down, and positive roll
  // lifts right to up.
  struct Case {
    Vector3 euler, in, out;
  } cases[] = {
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},
      {{0, 90, 0}, Vector3::right(), Vector3::back()},
      {{0, -90, 0}, Vector3::forward(), Vector3::left()},
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},
      {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
      {{90, 0, 0}, Vector3::up(), Vector3::forward()},
      {{0, 0, 90}, Vector3::right(), Vector3::up()},
      {{0, 0, 90}, Vector3::up(), Vector3::left()},
      {{0, 180, 0}, Vector3::forward(), Vector3::back()},
      {{0, 45, 0}, Vector3::forward(), Vector3(1, 0, 1).normalized()},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << "Euler" << c.euler << " * " << c.in;
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  // Each case gives a different answer under any other order.
  EXPECT_TRUE(Near(Quaternion::Euler(90, 90, 0) * Vector3::forward(), Vector3::down()));
  // Roll takes right to up, and yaw then leaves up alone. With yaw first, right would become back
  // and stay there.
  EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 90) * Vector3::right(), Vector3::up()));
  EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward()));
  const Vector3 triples[] = {{10, 20, 30}, {-45, 170, 80}, {89, -30, 200}, {300, 45, -60}};
  for (Vector3 e : triples) {
    // The rightmost factor acts first, so the Z turn stands last in the product.
    Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                          Quaternion::AngleAxis(e.x, Vector3::right()) *
                          Quaternion::AngleAxis(e.z, Vector3::forward());
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed)) << e;
  }
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
  // Pitch reads back within 90 degrees of level, so 120 becomes 60 with yaw and roll each turned
  // by 180. Negative angles come back with 360 added.
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{0, -10, 0}, {0, 350, 0}},     {{30, 45, 60}, {30, 45, 60}},   {{-30, 0, 0}, {330, 0, 0}},
      {{10, 370, -5}, {10, 10, 355}}, {{0, 0, 0}, {0, 0, 0}},         {{0, 360, 0}, {0, 0, 0}},
      {{120, 0, 0}, {60, 180, 180}},  {{-100, 20, 0}, {280, 200, 180}}, {{0, 180, 0}, {0, 180, 0}},
      {{0, 0, -0.001f}, {0, 0, 359.999f}},
  };
  for (const Case& c : cases) {
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    EXPECT_TRUE(Near(e, c.out, 2e-3f)) << "Euler" << c.in << " read back " << e;
  }
}

TEST(Quaternion, EulerAnglesFoldZIntoYAtTheGimbalLock) {
  // With pitch at 90 or -90, yaw and roll turn about the same axis and cannot be told apart, so
  // roll reads 0 and yaw takes it all. Looking down they subtract, 30 - 20 = 10; looking up they
  // add, 30 + 20 = 50.
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
      {{270, 0, 0}, {270, 0, 0}},
      {{90, 0, 45}, {90, 315, 0}},
  };
  for (const Case& c : cases) {
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    EXPECT_TRUE(Near(e, c.out, 1e-3f)) << "Euler" << c.in << " read back " << e;
  }
}

TEST(Quaternion, EulerAnglesRoundTripOverAWideSweep) {
  // Values on and just beside 90 and -90 test the switch to and from the gimbal lock. All 18
  // values on three axes make 5832 rotations.
  const float steps[] = {-359, -200, -90.001f, -90, -45, -0.5f, 0, 0.25f, 33, 89.99f, 90,
                         90.02f, 135, 180, 270, 271, 359.9f, 500};
  for (float ex : steps)
    for (float ey : steps)
      for (float ez : steps) {
        Quaternion q = Quaternion::Euler(ex, ey, ez);
        Vector3 e = q.eulerAngles();
        for (float a : {e.x, e.y, e.z}) {
          ASSERT_GE(a, 0.0f);
          // The upper bound is strict: adding 360 to a tiny negative float can round to exactly
          // 360, which has to read as 0.
          ASSERT_LT(a, 360.0f);
        }
        // The angles cannot be compared directly, since many triples describe one rotation, so the
        // rotation is rebuilt from them.
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 2e-5f))
            << "Euler(" << ex << ", " << ey << ", " << ez << ") read back " << e;
      }
}

TEST(Quaternion, CompositionAppliesTheRightFactorFirst) {
  Quaternion a = Quaternion::Euler(0, 90, 0), b = Quaternion::Euler(90, 0, 0);
  EXPECT_TRUE(Near((a * b) * Vector3::forward(), a * (b * Vector3::forward())));
  // The pitch b takes forward to down, which the yaw a leaves alone. In the other order a takes
  // forward to right, and b turns about that very axis.
  EXPECT_TRUE(Near((a * b) * Vector3::forward(), Vector3::down()));
  EXPECT_TRUE(Near((b * a) * Vector3::forward(), Vector3::right()));
  EXPECT_EQ(Quaternion::identity() * a, a);
  Quaternion c = a;
  c *= b;
  EXPECT_EQ(c, a * b);
}

TEST(Quaternion, InverseUndoesTheRotation) {
  Quaternion q = Quaternion::Euler(25, -70, 140);
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}, 1e-5f));
}

TEST(Quaternion, AngleAxisMatchesEulerAndIgnoresAxisLength) {
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(-30, Vector3::right()), Quaternion::Euler(-30, 0, 0)));
  // An axis of no length gives no turn, whatever the angle.
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpClose) {
  // Forward vectors need not have length 1 and up need not be at right angles to them. In the last
  // two rows forward runs along up, leaving no preferred up.
  struct Case {
    Vector3 forward, up;
  } cases[] = {{{1, 0, 0}, {0, 1, 0}},    {{0, 0, -3}, {0, 1, 0}}, {{1, 1, 1}, {0, 1, 0}},
               {{0.2f, -1, 0.3f}, {0, 1, 0}}, {{0, 0, 1}, {1, 1, 0}},  {{-4, 0.5f, 2}, {0, 0, 1}},
               {{0, 1, 0}, {0, 1, 0}},    {{0, -1, 0}, {0, 1, 0}}};
  for (const Case& c : cases) {
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    Vector3 f = c.forward.normalized();
    EXPECT_TRUE(Near(q * Vector3::forward(), f)) << "forward " << c.forward << " up " << c.up;
    Vector3 up = q * Vector3::up();
    EXPECT_NEAR(up.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(up, f), 0.0f, 1e-5f);
    // The best possible up is the wanted up with its forward part removed.
    Vector3 best = Vector3::ProjectOnPlane(c.up, f).normalized();
    // Best is zero when up lies along forward. Any up at right angles will then do, which the
    // checks above already cover.
    if (best != Vector3::zero()) {
      EXPECT_TRUE(Near(up, best)) << "forward " << c.forward << " up " << c.up;
    }
  }
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)));
  // Rolling by -90 carries up to right, as the second argument asks.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
                           Quaternion::Euler(0, 0, -90)));
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, FromToRotationTakesOneDirectionOntoTheOther) {
  // Three of the rows point in opposite directions, where the cross product vanishes and gives no
  // axis to turn about.
  struct Case {
    Vector3 from, to;
  } cases[] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 2}, {3, 0, 3}}, {{1, 2, 3}, {-2, 0.5f, 1}},
               {{1, 0, 0}, {-1, 0, 0}}, {{0, 1, 0}, {0, -5, 0}}, {{1, 1, 0}, {-1, -1, 0}},
               {{0, 0, 1}, {0, 0, 1}}};
  for (const Case& c : cases) {
    Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized())) << c.from << " -> " << c.to;
    // Requires the shortest rotation: an added twist about the target direction would still pass
    // the check above but make this angle larger.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-3f);
  }
}

TEST(Quaternion, AngleTreatsBothSignsAsOneRotation) {
  Quaternion q = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 90.0f, 1e-4f);
  EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
  Quaternion negated(-q.x, -q.y, -q.z, -q.w);
  EXPECT_NEAR(Quaternion::Angle(q, negated), 0.0f, 1e-4f);
  EXPECT_TRUE(Quaternion::Approximately(q, negated));
  EXPECT_FALSE(Quaternion::Approximately(q, Quaternion::Euler(0, 91, 0)));
  // The cosine of half this angle rounds to 1 in float, so an arccosine of the dot product would
  // report 0 and fail.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0.01f, 0, 0)), 0.01f, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f, 1e-3f);
}

TEST(Quaternion, SlerpLerpAndRotateTowards) {
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1.0f / 3), Quaternion::Euler(0, 30, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
  // Without the clamp the turn carries on at the same rate, so twice 90 degrees is 180.
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
  // Lerp and Slerp agree at the half-way point by symmetry, so this does not claim they match at
  // other fractions.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1.0f), a));
  // Takes the short way round even when the target has the other sign.
  Quaternion bNeg(-b.x, -b.y, -b.z, -b.w);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, bNeg, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, bNeg, 0.5f), Quaternion::Euler(0, 45, 0)));

  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0)));
  // A step larger than the 90 degrees left returns the target itself, hence the exact comparison.
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 120), b);
  Quaternion near = Quaternion::Euler(0, 0.5f, 0);
  // The two rotations are only half a degree apart, so treating nearly equal ones as already
  // reached would fail here.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, near, 0.2f), Quaternion::Euler(0, 0.2f, 0)));
}

TEST(Quaternion, NormalizeAndIdentity) {
  EXPECT_EQ(Quaternion(), Quaternion::identity());
  EXPECT_TRUE(SameRotation(Quaternion::Normalize({0, 0, 0, 2}), Quaternion::identity()));
  // A quaternion of length zero cannot be scaled to length 1 and becomes the identity.
  EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity());
  Quaternion n = Quaternion::Normalize({1, 2, 3, 4});
  EXPECT_NEAR(Quaternion::Dot(n, n), 1.0f, 1e-6f);
  // A tolerance of 0 makes this an exact comparison.
  EXPECT_TRUE(Near(Quaternion::identity() * Vector3(1, 2, 3), {1, 2, 3}, 0));
}

// ------------------------------------------------------------------ colours

TEST(Color, LerpClampsAndOperatorsWorkPerChannel) {
  Color a = Color::black(), b = Color::white();
  EXPECT_EQ(Color::Lerp(a, b, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::Lerp(a, b, 3.0f), b);
  EXPECT_EQ(Color::Lerp(a, Color::clear(), -1.0f), a);
  // Alpha is added like the other channels and sums are not clamped, so 1 + 1 gives 2.
  EXPECT_EQ(Color::red() + Color::blue(), Color(1, 0, 1, 2));
  EXPECT_EQ(Color::white() - Color::cyan(), Color(1, 0, 0, 0));
  EXPECT_EQ(Color(0.5f, 1, 1, 1) * Color(0.5f, 0.5f, 0, 1), Color(0.25f, 0.5f, 0, 1));
  EXPECT_EQ(Color::grey() * 2.0f, Color(1, 1, 1, 2));
  EXPECT_EQ(0.5f * Color::white(), Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_NE(Color::magenta(), Color::red());
  EXPECT_EQ(Color::clear().a, 0.0f);
}

}  // namespace
}  // namespace engine

// The single-angle readers must agree with the full conversion, including at a pitch of 90, where
// roll is folded into yaw.
TEST(QuaternionSingleAngles, MatchEulerAngles) {
  for (float x : {0.0f, 10.0f, -30.0f, 89.0f, 90.0f, 200.0f})
    for (float y : {0.0f, 45.0f, -170.0f, 359.0f})
      for (float z : {0.0f, 2.0f, -2.0f, 135.0f}) {
        engine::Quaternion q = engine::Quaternion::Euler(x, y, z);
        engine::Vector3 e = q.eulerAngles();
        // Measures the gap round the circle, so 359.999 and 0.001 are 0.002 apart and not nearly
        // 360.
        auto close = [](float a, float b) { float d = std::fabs(a - b); return std::min(d, 360 - d) < 1e-2f; };
        EXPECT_TRUE(close(q.eulerY(), e.y)) << x << " " << y << " " << z << ": " << q.eulerY() << " vs " << e.y;
        EXPECT_TRUE(close(q.eulerZ(), e.z)) << x << " " << y << " " << z << ": " << q.eulerZ() << " vs " << e.z;
      }
}
