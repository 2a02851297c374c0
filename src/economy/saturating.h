#pragma once
// Money and quantities are 32-bit. A sum that would leave that range stops
// at its limit instead of wrapping: a balance that jumped from two billion
// to minus two billion would be a worse fault than one that stays at the top.
#include <cstdint>
#include <limits>

namespace Ostrevan::Kestrune {

inline int SaturateToInt(int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

inline int SaturatingAdd(int a, int b) { return SaturateToInt(static_cast<int64_t>(a) + b); }
inline int SaturatingMul(int a, int b) { return SaturateToInt(static_cast<int64_t>(a) * b); }

}  // namespace Ostrevan::Kestrune
