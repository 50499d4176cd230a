#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math/math.h"

namespace engine {
namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackOvershootInOut = kBackOvershoot * 1.525f;

float OutBounce(float t) {
  constexpr float kSpan = 2.75f, kHeight = 7.5625f;
  const auto arc = [&](float centre, float floor) { return kHeight * (t - centre) * (t - centre) + floor; };
  if (t < 1 / kSpan) return kHeight * t * t;
  if (t < 2 / kSpan) return arc(1.5f / kSpan, 0.75f);
  if (t < 2.5f / kSpan) return arc(2.25f / kSpan, 0.9375f);
  return arc(2.625f / kSpan, 0.984375f);
}

// The "in" half of each family; "out" and "in-out" are made from it by symmetry.
float In(Ease ease, float t) {
  switch (ease) {
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::InQuad:
      return t * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::InExpo:
      return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::InCirc:
      return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
    case Ease::InBack:
      return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    case Ease::InElastic:
      return t <= 0 || t >= 1 ? t : -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    default:
      return t;
  }
}

}  // namespace

float Eased(Ease ease, float t) {
  t = Clamp01(t);
  if (ease == Ease::Linear) return t;
  // The enumerators come in threes: in, out, in-out.
  const int family = (static_cast<int>(ease) - 1) / 3;
  const auto in = static_cast<Ease>(family * 3 + 1);
  switch ((static_cast<int>(ease) - 1) % 3) {
    case 0:
      return In(in, t);
    case 1:
      return 1 - In(in, 1 - t);
    default:
      if (in == Ease::InBack) {
        // The in-out back overshoots a little further, as each half is only half as long.
        const float s = kBackOvershootInOut, u = 2 * t;
        return t < 0.5f ? u * u * ((s + 1) * u - s) / 2 : ((u - 2) * (u - 2) * ((s + 1) * (u - 2) + s) + 2) / 2;
      }
      return t < 0.5f ? In(in, 2 * t) / 2 : 1 - In(in, 2 - 2 * t) / 2;
  }
}

}  // namespace engine
