#pragma once

#include <cstdint>

#include "engine/math/math.h"

namespace engine {

// A small seeded generator (SplitMix64). The game draws from the world's one source, Random().
class RandomSource {
 public:
  explicit RandomSource(uint64_t seed) : _state(seed) {}

  uint32_t Next();
  // In [0, 1).
  float Value();
  float Range(float low, float high) { return LerpUnclamped(low, high, Value()); }
  // Excludes `high`; an empty range gives `low`.
  int Range(int low, int high);
  bool Chance(float probability) { return Value() < probability; }
  Vec3 InsideUnitSphere();
  Vec3 OnUnitSphere();
  Quat Rotation();

 private:
  uint64_t _state;
};

}  // namespace engine
