/*
 * Checks number drawing at two levels: the mapping functions are called directly with chosen bits,
 * and the public draws are sampled many times. The draws advance one shared state that InitState
 * sets, so tests that depend on a particular sequence seed it first. Fixed seeds also make the
 * statistical checks repeatable, since the same draws come back on each run. Changing how many raw
 * numbers a draw uses, or how they are mapped, shifts what later draws return.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "platform/core/random.h"

namespace engine {
namespace {

TEST(Random, IntegerDrawsNeverReachTheUpperBoundAndCoverTheRest) {
  Random::InitState(7);
  struct Case {
    // The first bound can be drawn and the second cannot, whichever is larger: (0, 5) gives 0 to
    // 4, while the reversed (5, 2) gives 3 to 5.
    int a, b, lo, hi;  // expected values lo..hi inclusive
  } cases[] = {{0, 5, 0, 4}, {-3, 2, -3, 1}, {7, 8, 7, 7}, {5, 2, 3, 5}, {-1, -4, -3, -1},
               {100, 117, 100, 116}};
  for (const Case& c : cases) {
    std::map<int, int> seen;
    const int span = c.hi - c.lo + 1;
    // Scaling by the span keeps the expected count at 3000 per value. The range 100 to 116 has 17
    // values and so takes 51000 draws.
    const int draws = 3000 * span;
    for (int i = 0; i < draws; ++i) {
      int v = Random::Range(c.a, c.b);
      ASSERT_GE(v, c.lo) << "Range(" << c.a << ", " << c.b << ")";
      ASSERT_LE(v, c.hi) << "Range(" << c.a << ", " << c.b << ")";
      ++seen[v];
    }
    ASSERT_EQ(seen.size(), size_t(span)) << "Range(" << c.a << ", " << c.b << ")";
    // The spread of such a count is at most about 55, so a tolerance of 300 passes an even
    // generator and still catches a clear bias.
    for (auto [v, n] : seen) EXPECT_NEAR(n, 3000, 300) << "value " << v << " of Range(" << c.a << ", " << c.b << ")";
  }
}

TEST(Random, IntegerDrawWithEqualBoundsGivesThatBound) {
  // Equal bounds leave an empty range, so the bound itself is returned instead of failing on a
  // width of zero.
  for (int a : {0, -5, 42, INT_MAX, INT_MIN}) EXPECT_EQ(Random::Range(a, a), a);
}

TEST(Random, IntegerDrawsOverTheWholeIntRange) {
  Random::InitState(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The width here is 4294967295, which does not fit in an int; a signed subtraction would
    // overflow. Seeing both signs shows that the draws are not stuck in one half.
    int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_NE(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, UnitMappingReachesBothEnds) {
  EXPECT_EQ(Random::detail::UnitFromBits(0), 0.0f);
  EXPECT_EQ(Random::detail::UnitFromBits(0xFFFFFF), 1.0f);
  EXPECT_LT(Random::detail::UnitFromBits(0xFFFFFE), 1.0f);
  EXPECT_GT(Random::detail::UnitFromBits(1), 0.0f);
  // 0x800000 out of 0xFFFFFF is a hair over one half, hence the tolerant comparison.
  EXPECT_FLOAT_EQ(Random::detail::UnitFromBits(0x800000), 0.5f);
}

TEST(Random, RangeMappingHitsTheBoundsExactlyAndStaysWithin) {
  struct Bounds {
    float min, max;
  } cases[] = {{0.1f, 0.7f}, {-3.3f, 1e-3f}, {5, -5}, {1e-7f, 3e7f}, {2, 2}, {-0.3f, -0.1f}};
  for (const Bounds& c : cases) {
    EXPECT_EQ(Random::detail::RangeFromUnit(c.min, c.max, 0.0f), c.min);
    // In float arithmetic min + (max - min) need not give max back, so both ends are compared
    // exactly.
    EXPECT_EQ(Random::detail::RangeFromUnit(c.min, c.max, 1.0f), c.max);
    // The pair (5, -5) is reversed, so the limits have to be sorted before the checks.
    float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    for (uint32_t k = 0; k < 2000; ++k) {
      // Walks the 2000 bit patterns nearest each end, where rounding is most likely to step past a
      // bound.
      for (uint32_t bits : {k, 0xFFFFFFu - k}) {
        float v = Random::detail::RangeFromUnit(c.min, c.max, Random::detail::UnitFromBits(bits));
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
      }
    }
  }
}

TEST(Random, FloatDrawsStayWithinTheirBounds) {
  Random::InitState(11);
  float lowest = 1, highest = 0;
  for (int i = 0; i < 20000; ++i) {
    float u = Random::value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    lowest = std::min(lowest, u);
    highest = std::max(highest, u);
    float r = Random::Range(-2.0f, 3.0f);
    ASSERT_GE(r, -2.0f);
    ASSERT_LE(r, 3.0f);
  }
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
}

TEST(Random, SameSeedReplaysTheSameSequence) {
  // Mixes integer, float and sphere draws so that the replay covers them interleaved on the same
  // state.
  auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(float(Random::Range(0, 1000)));
      out.push_back(Random::value());
      out.push_back(Random::insideUnitSphere().x);
    }
    return out;
  };
  Random::InitState(42);
  std::vector<float> first = draw();
  Random::InitState(42);
  EXPECT_EQ(draw(), first);
  Random::InitState(43);
  EXPECT_NE(draw(), first);
}

TEST(Random, SequenceIsFixedAcrossPlatforms) {
  // Golden values: a change here changes every seeded replay in the game.
  Random::InitState(12345);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(Random::Range(0, 1000));
  Random::InitState(12345);
  std::vector<uint32_t> raw;
  for (int i = 0; i < 3; ++i) raw.push_back(Random::NextUInt());
  // The first three integers follow from the raw numbers below as raw * 1000 / 2^32, rounded down:
  // 2314518269 gives 538.89, so 538. Both the generator and this scaling are therefore pinned.
  EXPECT_EQ(ints, (std::vector<int>{538, 581, 478, 941, 295, 117}));
  EXPECT_EQ(raw, (std::vector<uint32_t>{2314518269u, 2498321016u, 2055377852u}));
}

TEST(Random, PointsInsideTheUnitSphereAndCircle) {
  Random::InitState(5);
  std::map<int, int> octants, quadrants;
  for (int i = 0; i < 4000; ++i) {
    Vector3 p = Random::insideUnitSphere();
    ASSERT_LE(p.sqrMagnitude(), 1.0f);
    // Packs the three signs into an index from 0 to 7: x and z positive with y negative gives 1 +
    // 4 = 5. An even spread puts about 4000 / 8 = 500 points in each octant.
    ++octants[(p.x > 0) + 2 * (p.y > 0) + 4 * (p.z > 0)];
    Vector2 c = Random::insideUnitCircle();
    ASSERT_LE(c.sqrMagnitude(), 1.0f);
    ++quadrants[(c.x > 0) + 2 * (c.y > 0)];
    EXPECT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
  }
  EXPECT_EQ(octants.size(), 8u);
  EXPECT_EQ(quadrants.size(), 4u);
  for (auto [o, n] : octants) EXPECT_NEAR(n, 500, 100) << "octant " << o;
}

}  // namespace
}  // namespace engine
