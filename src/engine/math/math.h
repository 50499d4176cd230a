#pragma once

// Space is left-handed: x right, y up, z away from the side camera. Angles are degrees.
// Interpolation factors clamp unless the name says otherwise, and nothing here returns NaN.

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>

namespace engine {

// GLM is configured so that vectors start as zero and quaternions as the identity.
using Vec2 = glm::vec2;
// Cells of a grid.
using IVec2 = glm::ivec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kEpsilon = 1e-5f;

inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kForward{0, 0, 1};

constexpr float Radians(float degrees) { return degrees * (kPi / 180); }
constexpr float Degrees(float radians) { return radians * (180 / kPi); }

// Unlike std::clamp, a reversed range is allowed: `low` is tested first.
constexpr float Clamp(float value, float low, float high) { return value < low ? low : value > high ? high : value; }
constexpr float Clamp01(float value) { return Clamp(value, 0, 1); }
constexpr float Sign(float value) { return value < 0 ? -1.0f : 1.0f; }
// The sum, held at the ends of int's range: a count that the player edited to its limit stays there.
constexpr int AddSaturated(int a, int b) {
  int sum = 0;
  return __builtin_add_overflow(a, b, &sum)
             ? (b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min())
             : sum;
}

constexpr float LerpUnclamped(float from, float to, float t) { return from + (to - from) * t; }
constexpr float Lerp(float from, float to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
inline Vec2 LerpUnclamped(Vec2 from, Vec2 to, float t) { return from + (to - from) * t; }
inline Vec2 Lerp(Vec2 from, Vec2 to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
inline Vec3 LerpUnclamped(Vec3 from, Vec3 to, float t) { return from + (to - from) * t; }
inline Vec3 Lerp(Vec3 from, Vec3 to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
constexpr float InverseLerp(float from, float to, float value) {
  return from == to ? 0 : Clamp01((value - from) / (to - from));
}
// Eases 0..1 in and out.
constexpr float SmoothStep(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

float MoveTowards(float from, float to, float maxStep);
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep);
// `value` wrapped into [0, length).
float Wrap(float value, float length);
// The shortest turn from one angle to another, in -180..180.
float DeltaAngle(float from, float to);

inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
inline float LengthSquared(Vec3 v) { return Dot(v, v); }
inline float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }
inline float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline float Distance(Vec3 a, Vec3 b) { return Length(a - b); }
inline float Distance(Vec2 a, Vec2 b) { return Length(a - b); }
inline Vec3 WithY(Vec3 v, float y) { return {v.x, y, v.z}; }
inline Vec3 WithZ(Vec3 v, float z) { return {v.x, v.y, z}; }

// A vector shorter than kEpsilon gives zero; a zero quaternion gives the identity.
Vec2 Normalized(Vec2 v);
Vec3 Normalized(Vec3 v);
Quat Normalized(Quat q);
Vec3 ClampLength(Vec3 v, float maxLength);
Vec3 ProjectOnPlane(Vec3 v, Vec3 normal);
// A unit vector at right angles to `v`; y whenever that will do.
Vec3 Perpendicular(Vec3 v);
float Angle(Vec3 a, Vec3 b);
bool IsFinite(Vec3 v);
bool IsFinite(Quat q);

// Applied Z, X, Y. A yaw of 90 faces +x.
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Each angle in 0..360, with X within 90 of level.
Vec3 EulerAngles(Quat rotation);
Quat AngleAxis(float degrees, Vec3 axis);
// Turns +z to `forward`. Zero gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
Quat FromToRotation(Vec3 from, Vec3 to);
inline Quat Inverse(Quat rotation) { return glm::conjugate(rotation); }
Quat SlerpUnclamped(Quat from, Quat to, float t);
inline Quat Slerp(Quat from, Quat to, float t) { return SlerpUnclamped(from, to, Clamp01(t)); }
float Angle(Quat a, Quat b);

struct Ray {
  Vec3 Origin;
  Vec3 Direction{0, 0, 1};

  Vec3 At(float distance) const { return Origin + Direction * distance; }
};

// A place in space. Scales multiply axis by axis, so nothing is ever sheared.
struct Pose {
  Vec3 Position;
  Quat Rotation;
  Vec3 Scale{1};

  Vec3 ToWorld(Vec3 local) const { return Position + Rotation * (Scale * local); }
  Vec3 ToLocal(Vec3 world) const;
  Pose operator*(const Pose& child) const {
    return {ToWorld(child.Position), Rotation * child.Rotation, Scale * child.Scale};
  }
};

// Axis by axis; an axis whose divisor is zero gives zero.
Vec3 SafeDivide(Vec3 v, Vec3 by);

// sRGB with straight alpha, each channel in 0..1.
struct Color {
  float R = 1, G = 1, B = 1, A = 1;

  Color WithAlpha(float alpha) const { return {R, G, B, alpha}; }
  Color operator*(Color other) const { return {R * other.R, G * other.G, B * other.B, A * other.A}; }
  bool operator==(const Color&) const = default;
};

inline Color LerpUnclamped(Color from, Color to, float t) {
  return {LerpUnclamped(from.R, to.R, t), LerpUnclamped(from.G, to.G, t), LerpUnclamped(from.B, to.B, t),
          LerpUnclamped(from.A, to.A, t)};
}
inline Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }

}  // namespace engine
