#pragma once
// Single-precision maths for the engine layer: scalar helpers, vectors,
// rotations and colours. Coordinates are left-handed with y up, z forward and
// x right. Everything computes in float on purpose: game code relies on the
// exact rounding of single-precision arithmetic.
#include <cmath>
#include <cstdint>
#include <iosfwd>
#include <limits>

namespace engine {

namespace Mathf {

inline constexpr float PI = 3.14159265358979f;  // radians in half a turn
inline constexpr float Deg2Rad = PI / 180.0f;  // radians per degree
inline constexpr float Rad2Deg = 180.0f / PI;  // degrees per radian
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
// Smallest positive float: "anything above zero" tests compare against it.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

inline float Abs(float f) { return std::fabs(f); }
inline int Abs(int v) { return v < 0 ? -v : v; }
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline float Sqrt(float f) { return std::sqrt(f); }
inline float Sin(float f) { return std::sin(f); }
inline float Cos(float f) { return std::cos(f); }
inline float Tan(float f) { return std::tan(f); }
inline float Asin(float f) { return std::asin(f); }
inline float Acos(float f) { return std::acos(f); }
inline float Atan(float f) { return std::atan(f); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Pow(float f, float p) { return std::pow(f, p); }
inline float Exp(float f) { return std::exp(f); }
inline float Log(float f) { return std::log(f); }
inline float Log10(float f) { return std::log10(f); }
inline float Floor(float f) { return std::floor(f); }
inline float Ceil(float f) { return std::ceil(f); }
// Halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
float Round(float f);

// Conversions to int saturate at the int range; NaN gives 0.
int RoundToInt(float f);  // halves to the even neighbour
int FloorToInt(float f);
int CeilToInt(float f);

// 1 for zero and positive values, -1 otherwise.
inline float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

inline float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
inline int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Where value lies between a and b as 0..1; 0 when a == b.
inline float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Steps toward target by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Relative comparison with a floor so that values near zero compare sanely.
inline bool Approximately(float a, float b) {
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

// t wrapped into 0..length.
inline float Repeat(float t, float length) {
  return Clamp(t - Floor(t / length) * length, 0.0f, length);
}
// t bounced back and forth between 0 and length.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}
// Shortest signed difference target - current in degrees, in -180..180.
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}
inline float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}
// Hermite ease between from and to, t clamped.
inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

// Critically damped spring toward target (Game Programming Gems 4, 1.10),
// never overshooting it. currentVelocity is the caller's state for this one
// value and must persist between calls.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float deltaTime, float maxSpeed = Infinity);
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float deltaTime, float maxSpeed = Infinity);

}  // namespace Mathf

struct Vector2 {
  float x = 0, y = 0;  // the user's unit (m for positions, pixels on the screen)

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 right() { return {1, 0}; }
  static constexpr Vector2 left() { return {-1, 0}; }

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector2 normalized() const;
  void Normalize() { *this = normalized(); }

  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float f) const { return {x * f, y * f}; }
  constexpr Vector2 operator/(float f) const { return {x / f, y / f}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  Vector2& operator*=(float f) { return *this = *this * f; }
  Vector2& operator/=(float f) { return *this = *this / f; }
  constexpr bool operator==(const Vector2&) const = default;

  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
  static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
  static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
};

constexpr Vector2 operator*(float f, Vector2 v) { return v * f; }

struct Vector3 {
  float x = 0, y = 0, z = 0;  // the user's unit: m for positions, m/s for velocities

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Unit vector in the same direction; zero for vectors shorter than 1e-5.
  Vector3 normalized() const;
  void Normalize() { *this = normalized(); }

  // 0, 1, 2 -> x, y, z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float f) const { return {x * f, y * f, z * f}; }
  constexpr Vector3 operator/(float f) const { return {x / f, y / f, z / f}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float f) { return *this = *this * f; }
  Vector3& operator/=(float f) { return *this = *this / f; }
  // Exact, member-wise.
  constexpr bool operator==(const Vector3&) const = default;

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Plain component formula; in these left-handed axes Cross(right, up) == forward.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Steps toward target by at most maxDistanceDelta, never past it.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
  static float Angle(Vector3 from, Vector3 to);
  static Vector3 Project(Vector3 vector, Vector3 onNormal);
  static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    return vector - Project(vector, planeNormal);
  }
  static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
    return inDirection - inNormal * (2.0f * Dot(inNormal, inDirection));
  }
  static Vector3 Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static Vector3 Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
  // The scalar smooth-damp applied to the vector as a whole: maxSpeed limits
  // the length of the change and the no-overshoot test uses the direction.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float deltaTime,
                            float maxSpeed = Mathf::Infinity);
};

constexpr Vector3 operator*(float f, Vector3 v) { return v * f; }

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;  // no unit: components of a unit quaternion

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  // Rotation by z degrees about z, then x about x, then y about y, each about
  // the world axis (q = qy * qx * qz). Positive y turns forward toward right,
  // positive x turns forward toward down, positive z turns right toward up.
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
  // Angles in degrees, each in [0, 360), with Euler(eulerAngles()) the same
  // rotation. With x at 90 or 270 the z angle is folded into y and reads 0.
  Vector3 eulerAngles() const;
  // One angle of eulerAngles(), in float and without the other two: for
  // hot paths that read a yaw or a roll every frame.
  float eulerY() const;
  float eulerZ() const;

  // Rotation of deg degrees about axis; identity for a zero axis.
  static Quaternion AngleAxis(float deg, Vector3 axis);
  // Rotation whose forward (+z) is forward and whose up lies as close to
  // upwards as possible; identity for a zero forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
  // Shortest rotation taking direction from onto direction to.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  // Conjugate: the inverse of a unit quaternion.
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  static float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between the two rotations, 0..180.
  static float Angle(Quaternion a, Quaternion b);
  static Quaternion Normalize(Quaternion q);
  Quaternion normalized() const { return Normalize(*this); }
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Component-wise along the shorter arc, normalised; t clamped.
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Turns from toward to by at most maxDegreesDelta, never past it.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
  // True when a and b are the same rotation within eps per component
  // (q and -q are the same rotation).
  static bool Approximately(Quaternion a, Quaternion b, float eps = 1e-5f);

  // (a * b) applies b first, then a.
  constexpr Quaternion operator*(Quaternion b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  Quaternion& operator*=(Quaternion b) { return *this = *this * b; }
  // Rotates v.
  Vector3 operator*(Vector3 v) const;
  // Exact, member-wise.
  constexpr bool operator==(const Quaternion&) const = default;
};

// Inline: every transform and collider update rotates points, and a call
// per rotation showed in the trains' profile. Same arithmetic as ever.
inline Vector3 Quaternion::operator*(Vector3 v) const {
  float x2 = x * 2.0f, y2 = y * 2.0f, z2 = z * 2.0f;
  float xx = x * x2, yy = y * y2, zz = z * z2;
  float xy = x * y2, xz = x * z2, yz = y * z2;
  float wx = w * x2, wy = w * y2, wz = w * z2;
  return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
          (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
          (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

struct Color {
  float r = 0, g = 0, b = 0, a = 1;  // fraction 0..1 per channel; a is opacity

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color gray() { return grey(); }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  static Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
  constexpr Color operator/(float f) const { return {r / f, g / f, b / f, a / f}; }
  constexpr bool operator==(const Color&) const = default;
};

constexpr Color operator*(float f, Color c) { return c * f; }

// Debug printing (also what test failures show).
std::ostream& operator<<(std::ostream& os, const Vector2& v);
std::ostream& operator<<(std::ostream& os, const Vector3& v);
std::ostream& operator<<(std::ostream& os, const Quaternion& q);
std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace engine
