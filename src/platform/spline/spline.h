#pragma once
// The spline package stand-in: a track curve made of cubic Bezier segments
// between knots given in the owning object's local frame. Samples are taken
// by arc length, so a fraction f of the curve is f times its length along
// it; fractions outside 0..1 are clamped.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace engine {

template <class T>
class RecordBuilder;

struct BezierKnot {
  Vector3 position;    // m, in the owning object's local frame
  Vector3 tangentIn;   // m, towards the previous knot, relative to position
  Vector3 tangentOut;  // m, towards the next knot, relative to position
  float roll = 0;      // degrees about the curve's direction at the knot
  static void Reflect(RecordBuilder<BezierKnot>& r);
};

struct SplineSample {
  Vector3 position;  // m, world
  Vector3 tangent;   // no unit: world, unit length, along growing fraction
  Vector3 up;        // no unit: world, unit length
  Quaternion rotation;  // no unit: facing along tangent with the curve's up
};

class SplineContainer : public Component {
  ENGINE_COMPONENT(SplineContainer, Component, "Splines.SplineContainer")
 public:
  std::vector<BezierKnot> knots;  // no unit: in order along the curve
  bool closed = false;  // no unit: the last knot joins the first

  // Length in world units (the object's scale is taken as uniform). False
  // with the reason when the curve cannot be measured.
  bool TryCalculateLength(float& length, std::string* error) const;
  float CalculateLength() const;
  SplineSample Evaluate(float fraction) const;
  // Position and rotation only: what a bogie needs twice per vehicle and frame.
  // A caller that samples near where it sampled last passes a hint (no
  // unit: a sample index, kept by the caller, any value at first): the
  // search tries there first and leaves the index found in it.
  void EvaluatePose(float fraction, Vector3& position, Quaternion& rotation, size_t* hint = nullptr) const;
  Vector3 EvaluatePosition(float fraction) const;

  // The knots changed: the length table is built again on the next use.
  void Invalidate() { built_ = false; }

  // Knots of a smooth curve through the points, for tools, generated
  // networks and tests.
  static std::vector<BezierKnot> ThroughPoints(const std::vector<Vector3>& points);

 private:
  static constexpr int kSteps = 24;  // arc-length samples per segment; no unit
  void Build() const;
  int SegmentCount() const;
  void Locate(float fraction, int& segment, float& u, size_t* sample = nullptr, float* within = nullptr,
              size_t* hint = nullptr) const;
  // Whether sample i is the first (from 1 on) whose distance reaches d.
  bool FirstReaching(size_t i, float d) const;
  Quaternion LocalRotationAt(int segment, float u) const;
  Vector3 Point(int segment, float u) const;
  Vector3 Derivative(int segment, float u) const;

  // Cache of the length table, built by Build on the first use and again
  // after Invalidate.
  mutable bool built_ = false;  // no unit: the table below matches the knots
  mutable std::vector<float> cumulative_;  // m in the local frame (before scale), at every sample
  mutable std::vector<Quaternion> rotations_;  // no unit: local rotation at every sample
  mutable float localLength_ = 0;  // m in the local frame (before scale), whole curve
};

}  // namespace engine
