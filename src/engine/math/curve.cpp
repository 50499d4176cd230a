/*
 * Finds the first key beyond x and interpolates from the key before it; keys must ascend in x.
 */
#include "engine/math/curve.h"

namespace engine {

float Curve::Evaluate(float x) const {
  if (Keys.empty()) return 0;
  for (size_t i = 1; i < Keys.size(); ++i) {
    if (x < Keys[i].x) return Lerp(Keys[i - 1].y, Keys[i].y, InverseLerp(Keys[i - 1].x, Keys[i].x, x));
  }
  return Keys.back().y;
}

}  // namespace engine
