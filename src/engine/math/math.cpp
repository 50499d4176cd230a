/*
 * Computes steps, wrapped angles, directions and rotations from plain values, with no state kept
 * between calls. The Vec3 form of Normalized carries much of the rest: it turns a too short vector
 * into an exact zero, and LookRotation and AngleAxis compare with that zero to choose their
 * fallback. Euler composes an orientation and EulerAngles reads it back from the turned axes.
 */
#include "engine/math/math.h"

#include <cmath>

namespace engine {

float MoveTowards(float from, float to, float maxStep) {
  return std::abs(to - from) <= maxStep ? to : from + Sign(to - from) * maxStep;
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  const float distance = Distance(from, to);
  return distance <= maxStep || distance == 0 ? to : from + (to - from) * (maxStep / distance);
}

float Wrap(float value, float length) {
  if (length <= 0) return 0;
  const float wrapped = value - std::floor(value / length) * length;
  // A tiny negative value, such as -1e-9 with length 360, rounds up to 360 itself, which lies
  // outside the range and becomes 0.
  return wrapped < 0 || wrapped >= length ? 0 : wrapped;
}

float DeltaAngle(float from, float to) {
  const float turn = Wrap(to - from, 360);
  // From 10 to 350 the wrapped turn is 340, which becomes -20; exactly 180 stays positive.
  return turn > 180 ? turn - 360 : turn;
}

Vec2 Normalized(Vec2 v) { return Normalized(Vec3(v, 0)); }

Vec3 Normalized(Vec3 v) {
  const float length = Length(v);
  return length > kEpsilon ? v / length : Vec3();
}

Quat Normalized(Quat q) {
  const float length = glm::length(q);
  return length > kEpsilon && std::isfinite(length) ? q / length : Quat();
}

Vec3 ClampLength(Vec3 v, float maxLength) {
  return LengthSquared(v) > maxLength * maxLength ? Normalized(v) * maxLength : v;
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
  const Vec3 unit = Normalized(normal);
  return v - unit * Dot(v, unit);
}

Vec3 Perpendicular(Vec3 v) {
  // Close to the vertical, up would project to almost nothing, so right takes its place.
  const bool upright = std::abs(Normalized(v).y) > 0.99f;
  return Normalized(ProjectOnPlane(upright ? kRight : kUp, v));
}

// Both arguments grow with the two lengths, so neither vector needs normalizing, and atan2 stays
// precise near 0 and 180.
float Angle(Vec3 a, Vec3 b) { return Degrees(std::atan2(Length(Cross(a, b)), Dot(a, b))); }

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool IsFinite(Quat q) { return IsFinite(Vec3(q.x, q.y, q.z)) && std::isfinite(q.w); }

Quat Euler(Vec3 degrees) {
  return glm::angleAxis(Radians(degrees.y), kUp) * glm::angleAxis(Radians(degrees.x), kRight) *
         glm::angleAxis(Radians(degrees.z), kForward);
}

Vec3 EulerAngles(Quat rotation) {
  const Vec3 right = rotation * kRight, up = rotation * kUp, forward = rotation * kForward;
  const float level = std::hypot(forward.x, forward.z);
  Vec3 radians(std::atan2(-forward.y, level), std::atan2(forward.x, forward.z), std::atan2(right.y, up.y));
  if (level < 1e-3f) radians = {radians.x, std::atan2(-right.z, right.x), 0};  // Yaw and roll share an axis.

  // Rounding noise below zero must read as 0, not as 359.9999.
  const auto read = [](float angle) { return std::abs(angle) < kEpsilon ? 0 : Wrap(Degrees(angle), 360); };
  return {read(radians.x), read(radians.y), read(radians.z)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
  const Vec3 unit = Normalized(axis);
  return unit == Vec3() ? Quat() : glm::angleAxis(Radians(degrees), unit);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  forward = Normalized(forward);
  if (forward == Vec3()) return {};
  const Vec3 right = Normalized(Cross(up, forward));
  if (right == Vec3()) return FromToRotation(kForward, forward);
  return Normalized(glm::quat_cast(glm::mat3(right, Cross(forward, right), forward)));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  from = Normalized(from);
  to = Normalized(to);
  const float cosine = Dot(from, to);
  if (cosine < -0.999999f) return AngleAxis(180, Perpendicular(from));
  // For 90 degrees the parts are 1 and a unit axis, which normalize to the cosine and sine of 45.
  // Opposite vectors make both parts vanish, hence the case above.
  return Normalized(Quat(1 + cosine, Cross(from, to)));
}

Quat SlerpUnclamped(Quat from, Quat to, float t) { return Normalized(glm::slerp(from, to, t)); }

float Angle(Quat a, Quat b) {
  const Quat turn = Inverse(a) * b;
  // q and -q are the same rotation; the absolute w picks the turn of at most 180.
  return Degrees(2 * std::atan2(Length(Vec3(turn.x, turn.y, turn.z)), std::abs(turn.w)));
}

Vec3 SafeDivide(Vec3 v, Vec3 by) {
  return {by.x != 0 ? v.x / by.x : 0, by.y != 0 ? v.y / by.y : 0, by.z != 0 ? v.z / by.z : 0};
}

// Undoes ToWorld in reverse order. Rotation must have unit length, since Inverse only conjugates.
Vec3 Pose::ToLocal(Vec3 world) const { return SafeDivide(Inverse(Rotation) * (world - Position), Scale); }

}  // namespace engine
