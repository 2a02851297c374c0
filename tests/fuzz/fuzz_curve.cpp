// The curve evaluator on any keys and times, infinities and NaN included.
// The input is a count byte, that many keys of four floats (time, value,
// in tangent, out tangent) and then times to evaluate at, four bytes each;
// a time with its lowest bit set is also added as a key, or removes a key.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/math/curve.h"

namespace {

bool Same(float a, float b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

bool Sorted(const engine::AnimationCurve& c) {
  for (size_t k = 1; k < c.keys.size(); ++k)
    if (c.keys[k].time < c.keys[k - 1].time) return false;
  return true;
}

bool AnyNanTime(const engine::AnimationCurve& c) {
  for (const auto& k : c.keys)
    if (std::isnan(k.time)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t count = data[0] % 17;
  size_t at = 1;
  std::vector<engine::Keyframe> keys;  // no unit
  for (size_t k = 0; k < count && at + 16 <= size; ++k, at += 16) {
    engine::Keyframe key;
    std::memcpy(&key.time, data + at, 4);
    std::memcpy(&key.value, data + at + 4, 4);
    std::memcpy(&key.inTangent, data + at + 8, 4);
    std::memcpy(&key.outTangent, data + at + 12, 4);
    keys.push_back(key);
  }
  engine::AnimationCurve curve(keys);
  for (; at + 4 <= size; at += 4) {
    float t;
    std::memcpy(&t, data + at, 4);
    const float v = curve.Evaluate(t);
    if (curve.keys.empty()) {
      if (v != 0.0f) std::abort();
    } else if (!AnyNanTime(curve)) {
      // Held flat outside the keys.
      if (!(t > curve.keys.front().time) && !Same(v, curve.keys.front().value)) std::abort();
      if (t > curve.keys.front().time && t >= curve.keys.back().time && !Same(v, curve.keys.back().value))
        std::abort();
    }
    uint32_t bits;
    std::memcpy(&bits, &t, 4);
    if (bits & 1) {
      if (bits & 2) {
        curve.RemoveKey(static_cast<int>(bits % 19) - 1);
      } else {
        int index = curve.AddKey(t, v);
        if (index >= 0 && !Same(curve.keys[static_cast<size_t>(index)].time, t)) std::abort();
      }
      if (!AnyNanTime(curve) && !Sorted(curve)) std::abort();
    }
  }
  // The presets between any two points.
  if (size >= 17) {
    float p[4];
    std::memcpy(p, data + 1, 16);
    for (const auto& c : {engine::AnimationCurve::Linear(p[0], p[1], p[2], p[3]),
                          engine::AnimationCurve::Constant(p[0], p[2], p[1]),
                          engine::AnimationCurve::EaseInOut(p[0], p[1], p[2], p[3])})
      c.Evaluate(p[3]);
  }
  return 0;
}
