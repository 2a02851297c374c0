// Whole tons from a fill and a capacity, worked out in single precision.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "economy/cargo_tons.h"

using Ostrevan::Kestrune::WholeTons;

namespace {

TEST(WholeTons, SinglePrecisionDecidesTheTonWhereDoubleWouldLoseIt) {
  struct Case {
    float fill;
    float capacity;
    int tons;
  };
  // Each of these fills times its capacity, with the float fill widened to
  // double, falls just below the whole ton; in float it is the whole ton.
  const Case differ[] = {
      {0.7f, 100.0f, 70}, {0.01f, 100.0f, 1}, {0.29f, 100.0f, 29}, {0.57f, 100.0f, 57},
      {0.82f, 100.0f, 82}, {0.7f, 50.0f, 35},  {0.22f, 50.0f, 11},  {0.78f, 50.0f, 39},
      {0.7f, 70.0f, 49},   {0.35f, 60.0f, 21},  {0.95f, 60.0f, 57},  {0.45f, 80.0f, 36},
  };
  for (const Case& c : differ) {
    SCOPED_TRACE(testing::Message() << c.fill << " of " << c.capacity);
    EXPECT_EQ(WholeTons(c.fill, c.capacity), c.tons);
    EXPECT_EQ(static_cast<int>(static_cast<double>(c.fill) * c.capacity), c.tons - 1);  // the case is a real one
  }
  const Case same[] = {
      {1.0f, 100.0f, 100}, {0.5f, 100.0f, 50}, {0.499f, 100.0f, 49}, {0.0f, 100.0f, 0},
      {0.25f, 60.0f, 15},  {1.2f, 100.0f, 120},
  };
  for (const Case& c : same) {
    SCOPED_TRACE(testing::Message() << c.fill << " of " << c.capacity);
    EXPECT_EQ(WholeTons(c.fill, c.capacity), c.tons);
  }
}

TEST(WholeTons, WhatIsNoNumberOfTonsPaysNothingAndHugeLoadsStopAtTheLimit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(WholeTons(nan, 100.0f), 0);
  EXPECT_EQ(WholeTons(0.5f, nan), 0);
  EXPECT_EQ(WholeTons(inf, 0.0f), 0);  // NaN product
  EXPECT_EQ(WholeTons(-0.1f, 100.0f), 0);
  EXPECT_EQ(WholeTons(0.5f, 0.0f), 0);
  EXPECT_EQ(WholeTons(1.0f, 3e9f), std::numeric_limits<int>::max());
  EXPECT_EQ(WholeTons(inf, 100.0f), std::numeric_limits<int>::max());
}

}  // namespace
