#include "economy/cargo_tons.h"

#include <cmath>
#include <limits>

namespace Ostrevan::Kestrune {

int WholeTons(float fraction, float capacityTons) {
  const float tons = fraction * capacityTons;
  if (!(tons > 0.0f)) return 0;  // also NaN
  // 2^31 is the first float above the int range.
  if (tons >= 2147483648.0f) return std::numeric_limits<int>::max();
  return static_cast<int>(tons);
}

}  // namespace Ostrevan::Kestrune
