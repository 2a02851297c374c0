/*
 * Checks AnimationCurve against values worked out by hand. A keyframe is written as time, value,
 * slope in, slope out, and between two keys the curve is a cubic Hermite segment. The tests go
 * from the shape of one segment to the choice of segment, the hold outside the keys, NaN times,
 * infinite slopes, key editing and the presets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/curve.h"

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(AnimationCurve, HermiteSegmentsMatchHandComputedValues) {
  // Segment 1 -> 3 (duration 2): v0 = 2, slope out 1 (m0 = 2), v1 = 6, slope in 0.
  // s = 0.5: 0.5*2 + 0.5*6 + 0.125*2 = 4.25; s = 0.25: 0.84375*2 + 0.15625*6 + 0.140625*2.
  AnimationCurve rising({Keyframe{1, 2, 0, 1}, Keyframe{3, 6, 0, 0}});
  EXPECT_FLOAT_EQ(rising.Evaluate(2.0f), 4.25f);
  EXPECT_FLOAT_EQ(rising.Evaluate(1.5f), 2.90625f);
  // Both ends at 0, slopes +2 and -2 over a duration of 2 (m0 = 4, m1 = -4): a hump.
  AnimationCurve hump({Keyframe{0, 0, 0, 2}, Keyframe{2, 0, -2, 0}});
  // At s = 0.5 the tangent weights are 0.125 and -0.125, so 0.125*4 + 0.125*4 = 1. At s = 0.25
  // they are 0.140625 and -0.046875, giving 0.5625 + 0.1875 = 0.75, and symmetry gives the same at
  // 1.5.
  EXPECT_FLOAT_EQ(hump.Evaluate(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(hump.Evaluate(0.5f), 0.75f);
  EXPECT_FLOAT_EQ(hump.Evaluate(1.5f), 0.75f);
}

TEST(AnimationCurve, TangentsAreSlopesScaledByTheSegmentDuration) {
  // A line only comes out straight if the slope is scaled by each segment's length.
  AnimationCurve line({Keyframe{0, 0, 2, 2}, Keyframe{4, 8, 2, 2}, Keyframe{4.5f, 9, 2, 2}});
  // The segments last 4 and 0.5, so an unscaled slope would bend both; 4.25 is the sample inside
  // the short one.
  for (float t : {0.5f, 1.0f, 2.0f, 3.0f, 3.9f, 4.25f})
    EXPECT_NEAR(line.Evaluate(t), 2.0f * t, 1e-5f) << "t = " << t;
  AnimationCurve linear = AnimationCurve::Linear(10, 1, 20, -1);
  // The slope is -2 / 10 = -0.2, so 2.5 after the start the value is 1 - 0.5 = 0.5.
  EXPECT_NEAR(linear.Evaluate(12.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(linear.Evaluate(15.0f), 0.0f, 1e-6f);
}

TEST(AnimationCurve, PicksTheSegmentAroundT) {
  AnimationCurve curve({Keyframe{0, 0}, Keyframe{1, 10}, Keyframe{3, 10}, Keyframe{4, -2}});
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5.0f);
  // Times that fall exactly on a key must give that key's value without rounding, hence EXPECT_EQ
  // here.
  EXPECT_EQ(curve.Evaluate(1.0f), 10.0f);
  EXPECT_EQ(curve.Evaluate(2.0f), 10.0f);
  EXPECT_EQ(curve.Evaluate(3.0f), 10.0f);
  // Halfway through a segment with equal end slopes the value is the mean of its ends: (10 - 2) /
  // 2 = 4.
  EXPECT_FLOAT_EQ(curve.Evaluate(3.5f), 4.0f);
}

TEST(AnimationCurve, HoldsTheEndValuesOutsideItsKeys) {
  // The slopes of 5 are there so that extending the curve past its ends would give other values
  // than the held ones.
  AnimationCurve curve({Keyframe{1, 3, 5, 5}, Keyframe{2, 7, 5, 5}});
  EXPECT_EQ(curve.Evaluate(-100.0f), 3.0f);
  EXPECT_EQ(curve.Evaluate(1.0f), 3.0f);
  EXPECT_EQ(curve.Evaluate(2.0f), 7.0f);
  EXPECT_EQ(curve.Evaluate(1e9f), 7.0f);
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  AnimationCurve single({Keyframe{4, 2.5f, 1, 1}});
  for (float t : {-1.0f, 4.0f, 9.0f}) EXPECT_EQ(single.Evaluate(t), 2.5f);
}

TEST(AnimationCurve, AKeyAtANanTimeHasNoPlaceInTheCurve) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The constructor drops the NaN key and sorts the rest; NaN compares false with every number, so
  // it would break the ordering a search relies on.
  AnimationCurve curve({Keyframe{3, 1, 0, 0}, Keyframe{nan, 7, 0, 0}, Keyframe{-4, 2, 0, 0}});
  ASSERT_EQ(curve.length(), 2u);
  EXPECT_EQ(curve.keys[0].time, -4.0f);
  EXPECT_EQ(curve.keys[1].time, 3.0f);
  EXPECT_EQ(curve.AddKey(nan, 5), -1);
  EXPECT_EQ(curve.length(), 2u);
  // Keys edited directly may still hold one; evaluating never reads past
  // the keys for it.
  curve.keys.push_back(Keyframe{nan, 9, 0, 0});
  // The keys are now -4, 3, NaN. A time past 3 finds no later key and gets the last key's value,
  // 9.
  EXPECT_EQ(curve.Evaluate(-5.0f), 2.0f);
  EXPECT_EQ(curve.Evaluate(4.0f), 9.0f);
  EXPECT_EQ(curve.Evaluate(1e30f), 9.0f);
}

TEST(AnimationCurve, InfiniteTangentsMakeSteps) {
  struct Case {
    float out0, in1;
  } cases[] = {{kInf, 0}, {0, kInf}, {-kInf, 3}, {1, -kInf}};
  // One infinite slope on either side of a segment, of either sign, is enough: the left value
  // holds until the right key's time is reached.
  for (const Case& c : cases) {
    AnimationCurve curve({Keyframe{0, 1, 0, c.out0}, Keyframe{1, 5, c.in1, 0}, Keyframe{2, 6}});
    EXPECT_EQ(curve.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(curve.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(curve.Evaluate(0.999f), 1.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 5.5f);  // the next segment is smooth again
  }
}

TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(Keyframe{2, 20}), 0);
  EXPECT_EQ(curve.AddKey(Keyframe{0, 0}), 0);
  EXPECT_EQ(curve.AddKey(Keyframe{1, 10}), 1);
  EXPECT_EQ(curve.AddKey(3, 30), 3);
  // The refused key changes nothing: the value at time 1 is still 10 below, not 99.
  EXPECT_EQ(curve.AddKey(Keyframe{1, 99}), -1);  // a key at that time already exists
  ASSERT_EQ(curve.length(), 4u);
  for (size_t i = 0; i < curve.length(); ++i) EXPECT_EQ(curve.keys[i].time, float(i));
  EXPECT_EQ(curve.Evaluate(1.0f), 10.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 15.0f);
  curve.RemoveKey(1);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 10.0f);  // now halfway between 0 and 2
  ASSERT_EQ(curve.length(), 3u);

  AnimationCurve unsorted({Keyframe{5, 1}, Keyframe{-1, 3}, Keyframe{2, 2}});
  EXPECT_EQ(unsorted.keys[0].time, -1.0f);
  EXPECT_EQ(unsorted.keys[2].time, 5.0f);
  EXPECT_EQ(unsorted.Evaluate(-5.0f), 3.0f);
}

TEST(AnimationCurve, Presets) {
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 10, 2, 20);
  EXPECT_FLOAT_EQ(ease.Evaluate(1.0f), 15.0f);
  EXPECT_NEAR(ease.Evaluate(0.02f), 10.0f, 0.01f);  // flat start
  EXPECT_NEAR(ease.Evaluate(1.98f), 20.0f, 0.01f);  // flat end
  float previous = ease.Evaluate(0.0f);
  for (float t = 0.1f; t <= 2.0f; t += 0.1f) {
    float v = ease.Evaluate(t);
    EXPECT_GE(v, previous);
    previous = v;
  }
  AnimationCurve constant = AnimationCurve::Constant(0, 1, 0.3f);
  for (float t : {-1.0f, 0.0f, 0.4f, 1.0f, 2.0f}) EXPECT_EQ(constant.Evaluate(t), 0.3f);
  // Equal start and end times leave no duration to divide by, so the result is a single key.
  EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 5).length(), 1u);
  EXPECT_EQ(AnimationCurve::Linear(0, 0, 1, 1).Evaluate(0.25f), 0.25f);
}

}  // namespace
}  // namespace engine
