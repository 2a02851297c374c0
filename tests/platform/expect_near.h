#pragma once
// A world vector within a tolerance of another, component by component.
#include <gtest/gtest.h>

#include "platform/math/math.h"

namespace enginetest {

inline void ExpectNear(engine::Vector3 got, engine::Vector3 want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace enginetest
