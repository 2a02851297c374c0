#include "platform/math/curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool EarlierTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
  // A NaN time has no place among the others, and left in it would break
  // the order the sort and every search rely on.
  keys.erase(std::remove_if(keys.begin(), keys.end(), [](const Keyframe& key) { return std::isnan(key.time); }),
             keys.end());
  std::stable_sort(keys.begin(), keys.end(), EarlierTime);
}

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  const Keyframe& first = keys.front();
  const Keyframe& last = keys.back();
  if (!(t > first.time)) return first.value;  // NaN reads the first key too
  if (t >= last.time) return last.value;
  // First key after t; the one before it starts the segment. Both exist and
  // their times differ, as first.time < t < last.time, unless code that
  // edits the keys directly left a NaN time among them: NaN compares false
  // both ways, so the search may then find no key after t, which reads as
  // past the end.
  auto right = std::upper_bound(keys.begin(), keys.end(), t,
                                [](float time, const Keyframe& k) { return time < k.time; });
  if (right == keys.end()) return last.value;
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  float dt = k1.time - k0.time;
  float s = (t - k0.time) / dt;
  float m0 = k0.outTangent * dt;
  float m1 = k1.inTangent * dt;
  // Cubic Hermite basis in power form: a s^3 + b s^2 + m0 s + v0.
  float a = 2.0f * k0.value + m0 + m1 - 2.0f * k1.value;
  float b = 3.0f * k1.value - 3.0f * k0.value - 2.0f * m0 - m1;
  return ((a * s + b) * s + m0) * s + k0.value;
}

int AnimationCurve::AddKey(Keyframe key) {
  if (std::isnan(key.time)) return -1;
  auto at = std::lower_bound(keys.begin(), keys.end(), key, EarlierTime);
  if (at != keys.end() && at->time == key.time) return -1;
  auto inserted = keys.insert(at, key);
  return static_cast<int>(inserted - keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index >= 0 && static_cast<size_t>(index) < keys.size()) keys.erase(keys.begin() + index);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v0}});
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v}});
  return AnimationCurve({Keyframe{t0, v}, Keyframe{t1, v}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v0}});
  return AnimationCurve({Keyframe{t0, v0}, Keyframe{t1, v1}});
}

}  // namespace engine
