#pragma once

#include <vector>

#include "engine/math/math.h"

namespace engine {

// Straight lines through keys (x, value), level beyond the ends. In content: [[0, 1], [1, 0]], or a constant.
struct Curve {
  std::vector<Vec2> Keys;

  // 0 when there are no keys.
  float Evaluate(float x) const;
};

}  // namespace engine
