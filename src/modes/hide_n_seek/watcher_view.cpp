/*
 * Holds the angle arithmetic on the ground plane and the sight test built on it. A direction
 * becomes a view angle, two angles are compared the shorter way round, and the gap is held against
 * half the cone. The sight test goes from cheap to dear: life, distance, angle, and a ray only at
 * the end. The functions keep no state between calls.
 */
#include "modes/hide_n_seek/watcher_view.h"

#include <cmath>

#include "engine/content/fields.h"
#include "engine/physics/queries.h"

namespace modes::hide_n_seek {

float ViewAngle(Vec3 direction) {
  if (Length(direction) <= kEpsilon) return 180;
  const Vec3 unit = Normalized(direction);
  // Adding 180 moves atan2's range to 0 to 360, and the remainder folds 360 onto 0. Direction (1,
  // 0, 0) gives 180, which ViewDirection turns back into (1, 0, 0).
  const float angle = std::fmod(Degrees(std::atan2(unit.z, unit.x)) + 180, 360.0f);
  return angle < 0 ? angle + 360 : angle;
}

Vec3 ViewDirection(float angle) { return {-std::cos(Radians(angle)), 0, -std::sin(Radians(angle))}; }

Quat FacingRotation(float angle) { return AngleAxis(-90 - angle, kUp); }

float AngleDifference(float a, float b) {
  const float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

float TurnToward(float angle, float target, float frameTime, float rotateSpeed) {
  // The cap prevents overshoot: at rate 4, a frame of 0.25 s or longer lands on the target.
  const float t = std::clamp(frameTime * rotateSpeed, 0.0f, 1.0f);
  const float difference = target - angle;
  // Wraps the difference into 0 to 360 before the shorter way is chosen. From 350 to 10 it is
  // -340, which wraps to 20, so the turn goes forward through 360.
  const float r = std::clamp(difference - 360 * std::floor(difference / 360), 0.0f, 360.0f);
  const float shortest = r > 180 ? r - 360 : r;
  return std::fmod(angle + t * shortest, 360.0f);
}

float HalfConeAngle(int resolution, int segmentsOfView) {
  if (resolution < 1) return 0;
  // The division by 2 is in whole numbers: 36 rays with 9 in the cone give 10 * 4 = 40 degrees,
  // not 45.
  return 360.0f / static_cast<float>(resolution) * static_cast<float>(segmentsOfView / 2);
}

void WatcherSettings::Describe(Fields& fields) {
  FIELD(_layerMask);
  FIELD(_resolution);
  FIELD(_baseRadius);
  FIELD(_bonusRadius);
  FIELD(_angle);
  FIELD(_rotateSpeed);
  FIELD(_segmentsOfView);
  FIELD(_patrolColor);
  FIELD(_findingColor);
  FIELD(_seeColor);
  fields.Check(_resolution >= 1, "a watcher casts at least one ray");
  fields.Check(_segmentsOfView >= 0 && _segmentsOfView <= _resolution,
               "a watcher's cone has no more rays than its whole circle");
  fields.Check(_baseRadius >= 0 && _bonusRadius >= 0, "a watcher's reach cannot be negative");
  fields.Check(_rotateSpeed >= 0, "a watcher's turning rate cannot be negative");
}

Sighting Look(const WatcherSettings& watcher, float halfConeAngle, Vec3 eye, Vec3 hero, bool heroDead) {
  if (heroDead) return Sighting::None;
  const float distance = Distance(eye, hero);
  if (distance > watcher._baseRadius + watcher._bonusRadius) return Sighting::None;
  // This comes before the angle and the ray, which is why walls and facing do not matter this
  // close.
  if (distance <= watcher._baseRadius) return Sighting::Near;
  if (AngleDifference(ViewAngle(hero - eye), watcher._angle) > halfConeAngle) return Sighting::None;
  const Ray ray{eye + kUp * 0.1f, hero - eye};
  const bool blocked = Raycast(ray, distance, {.Layers = watcher._layerMask, .HitTriggers = false}).has_value();
  return blocked ? Sighting::None : Sighting::InCone;
}

}  // namespace modes::hide_n_seek
