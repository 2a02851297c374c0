#pragma once
// Keyframed curve: cubic Hermite segments between keys, held flat outside them.
#include <cstddef>
#include <vector>

namespace engine {

// Tangents are slopes (value per unit of time). An infinite tangent on either
// side of a segment makes it a step that holds the left key's value.
struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;  // the curve's own units; tangents per unit of time
};

class AnimationCurve {
 public:
  // Sorted by time. Code that edits keys directly must keep them sorted.
  std::vector<Keyframe> keys;  // no unit

  AnimationCurve() = default;
  // Keys may come in any order; they are sorted by time (stable). A key
  // whose time is NaN is left out.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // 0 without keys; the first or last key's value before or after the keys.
  float Evaluate(float t) const;
  // Inserts in time order and returns the new key's index; a key at a time
  // already present is refused with -1, as the engine's curves do, and so is
  // one whose time is NaN.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }
  void RemoveKey(int index);
  size_t length() const { return keys.size(); }

  // Straight line between the two points (a single key when t0 == t1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float v);
  // Flat at both ends, S-shaped in between.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
};

}  // namespace engine
