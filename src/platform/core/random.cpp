#include "platform/core/random.h"

namespace engine {
namespace Random {

namespace {

struct State {
  uint32_t s[4];
};

constexpr uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Spreads the 32-bit seed over the 128-bit state, so that nearby seeds give
// unrelated sequences and no seed gives the all-zero state.
constexpr State Seeded(uint32_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix64(x), b = SplitMix64(x);
  State st{{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
            static_cast<uint32_t>(b >> 32)}};
  if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
  return st;
}

constexpr uint32_t Rotl(uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }

// Constant-initialised, so draws made by other static initialisers see it.
constinit State g_state = Seeded(0);

}  // namespace

void InitState(uint32_t seed) { g_state = Seeded(seed); }

uint32_t NextUInt() {
  uint32_t* s = g_state.s;
  uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

namespace detail {

float UnitFromBits(uint32_t bits24) {
  return static_cast<float>(bits24 & 0xFFFFFFu) / 16777215.0f;
}

float RangeFromUnit(float min, float max, float t) {
  if (t <= 0.0f) return min;
  if (t >= 1.0f) return max;
  float r = min + (max - min) * t;
  // Rounding may step just outside the bounds; keep the draw within them.
  float lo = min < max ? min : max;
  float hi = min < max ? max : min;
  return r < lo ? lo : (r > hi ? hi : r);
}

uint32_t Below(uint32_t span) {
  // Multiply-shift with rejection of the few low products that would make
  // small results more likely than large ones.
  uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextUInt()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<uint32_t>(m >> 32);
}

}  // namespace detail

int Range(int minInclusive, int maxExclusive) {
  if (minInclusive == maxExclusive) return minInclusive;
  int64_t lo = minInclusive, hi = maxExclusive;
  if (lo < hi) return static_cast<int>(lo + detail::Below(static_cast<uint32_t>(hi - lo)));
  return static_cast<int>(lo - detail::Below(static_cast<uint32_t>(lo - hi)));
}

float value() { return detail::UnitFromBits(NextUInt() >> 8); }

float Range(float min, float max) { return detail::RangeFromUnit(min, max, value()); }

Vector3 insideUnitSphere() {
  for (;;) {
    Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 onUnitSphere() {
  for (;;) {
    Vector3 p = insideUnitSphere();
    float sqrMag = p.sqrMagnitude();
    if (sqrMag > 1e-4f) return p / std::sqrt(sqrMag);
  }
}

Vector2 insideUnitCircle() {
  for (;;) {
    Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace Random
}  // namespace engine
