/*
 * Draws numbers, directions and rotations from one 64-bit state that each call to Next advances,
 * so results depend on the seed and the order of calls.
 */
#include "engine/math/random.h"

#include <cmath>

namespace engine {

uint32_t RandomSource::Next() {
  uint64_t bits = _state += 0x9E3779B97F4A7C15u;
  bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9u;
  bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBu;
  return static_cast<uint32_t>((bits ^ (bits >> 31)) >> 32);
}

// 24 bits fit a float exactly, so the result cannot round up to 1.
float RandomSource::Value() { return static_cast<float>(Next() >> 8) / (1 << 24); }

int RandomSource::Range(int low, int high) {
  if (high <= low) return low;
  const auto span = static_cast<uint64_t>(int64_t{high} - low);
  // Scales 32 bits to the span: for 1 to 7, a draw of 2^31 gives 1 + 3 = 4.
  return static_cast<int>(low + static_cast<int64_t>(Next() * span >> 32));
}

Vec3 RandomSource::InsideUnitSphere() {
  const Vec3 direction = OnUnitSphere();
  // The cube root spreads points evenly by volume, as half the radius holds only an eighth of it.
  return direction * std::cbrt(Value());
}

Vec3 RandomSource::OnUnitSphere() {
  const float z = Range(-1.0f, 1.0f);
  const float turn = Range(0.0f, 2 * kPi);
  const float radius = std::sqrt(1 - z * z);
  return {radius * std::cos(turn), radius * std::sin(turn), z};
}

Quat RandomSource::Rotation() {
  const Quat facing = LookRotation(OnUnitSphere());
  return facing * AngleAxis(Range(0.0f, 360.0f), kForward);
}

}  // namespace engine
