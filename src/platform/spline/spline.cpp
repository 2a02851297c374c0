/*
 * Evaluates a chain of cubic Bezier segments by arc length. Build samples each segment at even
 * parameter steps into two parallel tables, running length and local rotation, and Locate turns a
 * fraction of the length into a segment and parameter through the first. The evaluators then
 * compute the exact position from the curve but blend the rotation from the second table. Tables
 * are built lazily inside const methods and stay in the local frame; the transform is applied on
 * every query, so moving the object needs no rebuild, whereas editing knots calls for Invalidate.
 */
#include "platform/spline/spline.h"

#include <algorithm>
#include <cmath>

#include "platform/data/reflect.h"

namespace engine {

void BezierKnot::Reflect(RecordBuilder<BezierKnot>& r) {
  r.Field("position", &BezierKnot::position)
      .Field("tangentIn", &BezierKnot::tangentIn)
      .Field("tangentOut", &BezierKnot::tangentOut)
      .Field("roll", &BezierKnot::roll);
}

// Only the authored data is registered; the cached tables can be rebuilt from it.
ENGINE_REGISTER(SplineContainer) {
  t.Field("knots", &SplineContainer::knots).Field("closed", &SplineContainer::closed);
}

int SplineContainer::SegmentCount() const {
  int n = static_cast<int>(knots.size());
  if (n < 2) return 0;
  // Closing adds a segment from the last knot to the first: four knots give 3 segments open and 4
  // closed.
  return closed ? n : n - 1;
}

Vector3 SplineContainer::Point(int s, float u) const {
  const BezierKnot& a = knots[static_cast<size_t>(s)];
  // The modulo serves the closing segment: with four knots, segment 3 ends at knot (3 + 1) % 4 =
  // 0.
  const BezierKnot& b = knots[static_cast<size_t>((s + 1) % static_cast<int>(knots.size()))];
  Vector3 p0 = a.position, p1 = a.position + a.tangentOut, p2 = b.position + b.tangentIn, p3 = b.position;
  float v = 1 - u;
  return p0 * (v * v * v) + p1 * (3 * v * v * u) + p2 * (3 * v * u * u) + p3 * (u * u * u);
}

// Derivative with respect to u, not to distance, so its length varies along the curve;
// LocalRotationAt needs only its direction.
Vector3 SplineContainer::Derivative(int s, float u) const {
  const BezierKnot& a = knots[static_cast<size_t>(s)];
  const BezierKnot& b = knots[static_cast<size_t>((s + 1) % static_cast<int>(knots.size()))];
  Vector3 p0 = a.position, p1 = a.position + a.tangentOut, p2 = b.position + b.tangentIn, p3 = b.position;
  float v = 1 - u;
  return (p1 - p0) * (3 * v * v) + (p2 - p1) * (6 * v * u) + (p3 - p2) * (3 * u * u);
}

Quaternion SplineContainer::LocalRotationAt(int s, float u) const {
  const BezierKnot& a = knots[static_cast<size_t>(s)];
  const BezierKnot& b = knots[static_cast<size_t>((s + 1) % static_cast<int>(knots.size()))];
  Vector3 d = Derivative(s, u);
  // A cusp or a knot with zero tangents: look along the chord instead.
  if (d.sqrMagnitude() < 1e-12f) d = b.position - a.position;
  // Degrees are blended as plain numbers with no wrapping, so knots at 0 and 360 give one full
  // turn between them.
  float roll = a.roll + (b.roll - a.roll) * u;
  Quaternion q = Quaternion::LookRotation(d, Vector3::up());
  return roll != 0 ? q * Quaternion::Euler(0, 0, roll) : q;
}

void SplineContainer::Build() const {
  int segments = SegmentCount();
  // Entry 0 is the curve's start at distance 0, so two segments of 24 steps fill 49 entries.
  cumulative_.assign(1, 0.0f);
  cumulative_.reserve(static_cast<size_t>(segments * kSteps + 1));
  rotations_.clear();
  rotations_.reserve(static_cast<size_t>(segments * kSteps + 1));
  float total = 0;
  if (segments > 0) rotations_.push_back(LocalRotationAt(0, 0));
  for (int s = 0; s < segments; ++s) {
    Vector3 prev = Point(s, 0);
    for (int i = 1; i <= kSteps; ++i) {
      float u = static_cast<float>(i) / kSteps;
      Vector3 p = Point(s, u);
      total += (p - prev).magnitude();
      cumulative_.push_back(total);
      // The sample at a knot looks along the segment it ends.
      Quaternion q = LocalRotationAt(s, u);
      // q and -q are the same rotation, but blending them halfway would cancel to zero. Keeping
      // neighbours at a non-negative dot product lets EvaluatePose mix components directly and
      // normalise the result.
      if (Quaternion::Dot(q, rotations_.back()) < 0) q = Quaternion{-q.x, -q.y, -q.z, -q.w};
      rotations_.push_back(q);
      prev = p;
    }
  }
  localLength_ = total;
  built_ = true;
}

bool SplineContainer::TryCalculateLength(float& length, std::string* error) const {
  if (SegmentCount() == 0) {
    if (error) *error = "the spline has fewer than two knots";
    return false;
  }
  if (!built_) Build();
  // The absolute value keeps the length positive under a mirrored scale.
  length = localLength_ * std::fabs(transform()->lossyScale().x);
  return true;
}

float SplineContainer::CalculateLength() const {
  float length = 0;
  // On failure the length is left untouched, so a curve without segments reports 0.
  TryCalculateLength(length, nullptr);
  return length;
}

bool SplineContainer::FirstReaching(size_t i, float d) const {
  // The range test comes first, so a stale or arbitrary hint is rejected before it can index the
  // table.
  return i >= 1 && i < cumulative_.size() && cumulative_[i] >= d && (i == 1 || cumulative_[i - 1] < d);
}

// Needs at least one segment; both callers handle the other case before calling.
void SplineContainer::Locate(float fraction, int& segment, float& u, size_t* sample, float* within,
                             size_t* hint) const {
  if (!built_) Build();
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  float d = fraction * localLength_;
  // The first sample whose distance reaches d. A bogie moves less than one
  // sample spacing per frame, so the sample it found last, or the next one,
  // is nearly always the answer; the table being ordered, that test finds
  // the same sample as the search.
  size_t i = 0;  // 1..n
  if (hint && FirstReaching(*hint, d)) {
    i = *hint;
  } else if (hint && FirstReaching(*hint + 1, d)) {
    i = *hint + 1;
  } else {
    // The search skips entry 0 so that i - 1 is always a valid index; a distance of 0 therefore
    // lands on i = 1 with local 0.
    auto it = std::lower_bound(cumulative_.begin() + 1, cumulative_.end(), d);
    if (it == cumulative_.end()) it = cumulative_.end() - 1;
    i = static_cast<size_t>(it - cumulative_.begin());
  }
  if (hint) *hint = i;
  float d0 = cumulative_[i - 1], d1 = cumulative_[i];
  // Intervals of zero length, as between coincident knots, would otherwise divide by zero.
  float local = d1 > d0 ? (d - d0) / (d1 - d0) : 0.0f;
  size_t step = i - 1;  // sample interval index
  local = std::clamp(local, 0.0f, 1.0f);
  // For i = 30 the interval is 29, giving segment 1 and u = (5 + local) / 24.
  segment = static_cast<int>(step / kSteps);
  u = (static_cast<float>(step % kSteps) + local) / kSteps;
  if (sample) *sample = step;
  if (within) *within = local;
}

void SplineContainer::EvaluatePose(float fraction, Vector3& position, Quaternion& rotation, size_t* hint) const {
  const Transform* t = transform();
  if (SegmentCount() == 0) {
    position = t->TransformPoint(knots.empty() ? Vector3::zero() : knots[0].position);
    rotation = t->rotation();
    return;
  }
  int s = 0;
  float u = 0;
  size_t sample = 0;
  float within = 0;
  Locate(fraction, s, u, &sample, &within, hint);
  // The facing between two samples of the table: a normalised blend of the
  // two, far cheaper than building it from the curve's derivative and close
  // to it at this sample spacing.
  const Quaternion& q0 = rotations_[sample];
  const Quaternion& q1 = rotations_[sample + 1];
  float k = 1 - within;
  Quaternion q{q0.x * k + q1.x * within, q0.y * k + q1.y * within, q0.z * k + q1.z * within,
               q0.w * k + q1.w * within};
  float inv = 1.0f / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  Quaternion localRot{q.x * inv, q.y * inv, q.z * inv, q.w * inv};
  position = t->TransformPoint(Point(s, u));
  // Without a parent or a rotation of its own the object's world rotation is identity, so the
  // product is skipped.
  rotation = t->parent() || t->localRotation() != Quaternion::identity() ? t->rotation() * localRot : localRot;
}

SplineSample SplineContainer::Evaluate(float fraction) const {
  SplineSample out;
  EvaluatePose(fraction, out.position, out.rotation);
  // Both axes come from the blended rotation, so they stay consistent with it and perpendicular to
  // each other.
  out.tangent = out.rotation * Vector3::forward();
  out.up = out.rotation * Vector3::up();
  return out;
}

Vector3 SplineContainer::EvaluatePosition(float fraction) const {
  if (SegmentCount() == 0) return transform()->TransformPoint(knots.empty() ? Vector3::zero() : knots[0].position);
  int s = 0;
  float u = 0;
  Locate(fraction, s, u);
  return transform()->TransformPoint(Point(s, u));
}

std::vector<BezierKnot> SplineContainer::ThroughPoints(const std::vector<Vector3>& points) {
  std::vector<BezierKnot> out(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    // An end point stands in for its own missing neighbour, which leaves the outer handle there
    // with zero length.
    Vector3 prev = points[i > 0 ? i - 1 : i];
    Vector3 next = points[i + 1 < points.size() ? i + 1 : i];
    // Direction from the neighbours, handle lengths a third of each chord,
    // so uneven spacing never makes the curve double back.
    Vector3 dir = (next - prev).normalized();
    out[i].position = points[i];
    // For points at x = 0, 3 and 9, the middle knot gets an outgoing handle of 2 and an incoming
    // one of -1.
    out[i].tangentOut = dir * ((next - points[i]).magnitude() / 3.0f);
    out[i].tangentIn = -dir * ((points[i] - prev).magnitude() / 3.0f);
  }
  return out;
}

}  // namespace engine
