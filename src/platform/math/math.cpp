#include "platform/math/math.h"

#include <climits>
#include <ostream>

namespace engine {

namespace {

int SaturatingInt(float whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= 2147483648.0f) return INT_MAX;
  if (whole < -2147483648.0f) return INT_MIN;
  return static_cast<int>(whole);
}

// The smoothing factor of the critically damped spring, with the cubic
// approximation of exp(-x) that keeps it cheap and stable for large steps.
float SpringDecay(float omegaDt) {
  return 1.0f / (1.0f + omegaDt + 0.48f * omegaDt * omegaDt + 0.235f * omegaDt * omegaDt * omegaDt);
}

float Length4(float x, float y, float z, float w) { return std::sqrt(x * x + y * y + z * z + w * w); }

// Angle between two unit quaternions taken as 4-vectors (half the rotation
// angle between them), accurate also for tiny angles where acos of the dot
// product loses most of its digits.
float HalfArc(Quaternion a, Quaternion b) {
  float diff = Length4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
  float sum = Length4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
  return 2.0f * std::atan2(diff, sum);
}

Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

// Readings are folded into [0, 360); -0 and values that round up to 360 read 0.
float WrapDegrees(double deg) {
  if (deg < 0.0) deg += 360.0;
  float f = static_cast<float>(deg);
  if (f >= 360.0f || f == 0.0f) f = 0.0f;
  return f;
}

}  // namespace

namespace Mathf {

float Round(float f) {
  float below = std::floor(f);
  float frac = f - below;  // exact for every finite float
  if (frac > 0.5f) return below + 1.0f;
  if (frac < 0.5f) return below;
  return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

int RoundToInt(float f) { return SaturatingInt(Round(f)); }
int FloorToInt(float f) { return SaturatingInt(std::floor(f)); }
int CeilToInt(float f) { return SaturatingInt(std::ceil(f)); }

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float deltaTime, float maxSpeed) {
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float decay = SpringDecay(omega * deltaTime);
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Landing on the far side of the target means the spring would overshoot:
  // stop exactly on it instead.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = 0.0f;
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float deltaTime, float maxSpeed) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, deltaTime, maxSpeed);
}

}  // namespace Mathf

// ---------------------------------------------------------------- Vector2

Vector2 Vector2::normalized() const {
  float mag = magnitude();
  return mag > 1e-5f ? *this / mag : zero();
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  Vector2 to = target - current;
  float sqrDist = to.sqrMagnitude();
  if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

// ---------------------------------------------------------------- Vector3

Vector3 Vector3::normalized() const {
  float mag = magnitude();
  return mag > 1e-5f ? *this / mag : zero();
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  Vector3 to = target - current;
  float sqrDist = to.sqrMagnitude();
  if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  if (std::sqrt(from.sqrMagnitude() * to.sqrMagnitude()) < 1e-15f) return 0.0f;
  // atan2 of |cross| and dot stays accurate near 0 and 180 degrees.
  return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
  float sqrMag = Dot(onNormal, onNormal);
  if (sqrMag < Mathf::Epsilon) return zero();
  return onNormal * (Dot(vector, onNormal) / sqrMag);
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
  float sqrMag = vector.sqrMagnitude();
  if (sqrMag > maxLength * maxLength) return vector / std::sqrt(sqrMag) * maxLength;
  return vector;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float decay = SpringDecay(omega * deltaTime);
  Vector3 originalTarget = target;
  Vector3 change = current - target;
  float maxChange = maxSpeed * smoothTime;
  float sqrChange = change.sqrMagnitude();
  if (sqrChange > maxChange * maxChange) change = change / std::sqrt(sqrChange) * maxChange;
  target = current - change;
  Vector3 temp = (currentVelocity + change * omega) * deltaTime;
  currentVelocity = (currentVelocity - temp * omega) * decay;
  Vector3 output = target + (change + temp) * decay;
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    currentVelocity = zero();
  }
  return output;
}

// ---------------------------------------------------------------- Quaternion

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Turns about one axis are common (wheels, levers, rolls): one sine and
  // cosine instead of three, with the same result as the full product.
  if (yDeg == 0 && zDeg == 0) {
    float h = xDeg * Mathf::Deg2Rad * 0.5f;
    return {std::sin(h), 0, 0, std::cos(h)};
  }
  if (xDeg == 0 && zDeg == 0) {
    float h = yDeg * Mathf::Deg2Rad * 0.5f;
    return {0, std::sin(h), 0, std::cos(h)};
  }
  if (xDeg == 0 && yDeg == 0) {
    float h = zDeg * Mathf::Deg2Rad * 0.5f;
    return {0, 0, std::sin(h), std::cos(h)};
  }
  float hx = xDeg * Mathf::Deg2Rad * 0.5f;
  float hy = yDeg * Mathf::Deg2Rad * 0.5f;
  float hz = zDeg * Mathf::Deg2Rad * 0.5f;
  float sx = std::sin(hx), cx = std::cos(hx);
  float sy = std::sin(hy), cy = std::cos(hy);
  float sz = std::sin(hz), cz = std::cos(hz);
  // qy * qx * qz multiplied out.
  return {sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz,
          cx * cy * sz - sx * sy * cz, cx * cy * cz + sx * sy * sz};
}

Vector3 Quaternion::eulerAngles() const {
  // Worked in double: near the poles the float readings would jitter.
  double qx = x, qy = y, qz = z, qw = w;
  double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (n == 0.0) return Vector3::zero();
  qx /= n, qy /= n, qz /= n, qw /= n;
  // The entries of the rotation matrix Ry * Rx * Rz that the angles need.
  double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  double m02 = 2.0 * (qx * qz + qw * qy);
  double m10 = 2.0 * (qx * qy + qw * qz);
  double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  double m12 = 2.0 * (qy * qz - qw * qx);
  double m20 = 2.0 * (qx * qz - qw * qy);
  double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
  double sinX = -m12;
  double cosX = std::sqrt(m10 * m10 + m11 * m11);
  double ex, ey, ez;
  // Below this cos(x) the split between y and z is rounding noise of the
  // float quaternion, so z is folded into y.
  if (cosX > 1e-5) {
    ex = std::atan2(sinX, cosX);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    ex = sinX > 0.0 ? 3.14159265358979323846 / 2.0 : -3.14159265358979323846 / 2.0;
    ey = std::atan2(-m20, m00);
    ez = 0.0;
  }
  return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

namespace {
// cos(x) of the Euler split, below which z is folded into y (as eulerAngles does).
bool NearPole(float m10, float m11) { return std::sqrt(m10 * m10 + m11 * m11) <= 1e-5f; }
float Wrap360(float deg) {
  if (deg < 0) deg += 360;
  return deg >= 360 ? 0 : deg;
}
}  // namespace

float Quaternion::eulerY() const {
  float n2 = x * x + y * y + z * z + w * w;
  if (n2 == 0) return 0;
  float s2 = 2 / n2;
  float m10 = s2 * (x * y + w * z), m11 = 1 - s2 * (x * x + z * z);
  if (NearPole(m10, m11)) {
    float m00 = 1 - s2 * (y * y + z * z), m20 = s2 * (x * z - w * y);
    return Wrap360(std::atan2(-m20, m00) * Mathf::Rad2Deg);
  }
  float m02 = s2 * (x * z + w * y), m22 = 1 - s2 * (x * x + y * y);
  return Wrap360(std::atan2(m02, m22) * Mathf::Rad2Deg);
}

float Quaternion::eulerZ() const {
  float n2 = x * x + y * y + z * z + w * w;
  if (n2 == 0) return 0;
  float s2 = 2 / n2;
  float m10 = s2 * (x * y + w * z), m11 = 1 - s2 * (x * x + z * z);
  if (NearPole(m10, m11)) return 0;
  return Wrap360(std::atan2(m10, m11) * Mathf::Rad2Deg);
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n == Vector3::zero()) return identity();
  float half = deg * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
  // Every bogie and vehicle body asks for this each frame: reciprocal square
  // roots and products instead of divisions.
  float fl2 = forward.sqrMagnitude();
  if (!(fl2 > 1e-10f)) return identity();
  Vector3 f = forward * (1.0f / std::sqrt(fl2));
  Vector3 r = Vector3::Cross(upwards, f);
  float rl2 = r.sqrMagnitude();
  if (!(rl2 > 1e-10f)) return FromToRotation(Vector3::forward(), f);
  r = r * (1.0f / std::sqrt(rl2));
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix with columns r, u, f (the images of x, y, z).
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f, inv = 1.0f / s;
    q = {(m21 - m12) * inv, (m02 - m20) * inv, (m10 - m01) * inv, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f, inv = 1.0f / s;
    q = {0.25f * s, (m01 + m10) * inv, (m02 + m20) * inv, (m21 - m12) * inv};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f, inv = 1.0f / s;
    q = {(m01 + m10) * inv, 0.25f * s, (m12 + m21) * inv, (m02 - m20) * inv};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f, inv = 1.0f / s;
    q = {(m02 + m20) * inv, (m12 + m21) * inv, 0.25f * s, (m10 - m01) * inv};
  }
  // The basis is orthonormal to rounding, so q is a unit quaternion already.
  return q;
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 f = from.normalized(), t = to.normalized();
  if (f == Vector3::zero() || t == Vector3::zero()) return identity();
  float w = 1.0f + Vector3::Dot(f, t);
  if (w < 1e-6f) {
    // Opposite directions: half a turn about any axis square to from.
    Vector3 axis = Vector3::Cross(Vector3::right(), f);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), f);
    axis.Normalize();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  // The half-way quaternion: axis from x to, cos(angle/2) from 1 + dot.
  Vector3 c = Vector3::Cross(f, t);
  return Normalize({c.x, c.y, c.z, w});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  if (Dot(a, b) < 0.0f) b = Negated(b);
  return 2.0f * HalfArc(a, b) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(Quaternion q) {
  float mag = std::sqrt(Dot(q, q));
  if (mag < 1e-6f) return identity();
  return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.0f) b = Negated(b);
  float omega = HalfArc(a, b);
  float sinOmega = std::sin(omega);
  float wa, wb;
  if (sinOmega < 1e-6f) {
    wa = 1.0f - t;
    wb = t;
  } else {
    wa = std::sin((1.0f - t) * omega) / sinOmega;
    wb = std::sin(t * omega) / sinOmega;
  }
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb});
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.0f) b = Negated(b);
  return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  if (angle == 0.0f || maxDegreesDelta >= angle) return to;
  return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

bool Quaternion::Approximately(Quaternion a, Quaternion b, float eps) {
  auto close = [eps](Quaternion p, Quaternion q) {
    return Mathf::Abs(p.x - q.x) <= eps && Mathf::Abs(p.y - q.y) <= eps &&
           Mathf::Abs(p.z - q.z) <= eps && Mathf::Abs(p.w - q.w) <= eps;
  };
  return close(a, b) || close(a, Negated(b));
}

// ---------------------------------------------------------------- printing

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
  return os << '(' << v.x << ", " << v.y << ')';
}
std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
  return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}
std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine
