/*
 * Stateless helpers for canvas width, points and vectors, input ranges and stepped values. Short
 * lengths and empty ranges get fixed answers before a division could go wrong.
 */
#include "frame/utils/geometry.h"

#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace frame {
namespace {

constexpr float kTiny = 0.00001f;

}  // namespace

float CanvasWidth(const engine::SceneObject& object) {
  using namespace engine;
  const Vec2 screen = SystemOf<Input>().ScreenSize();
  const Ref<Canvas> canvas = object.GetInParents<Canvas>();
  if (!canvas || screen.x <= 0) return Canvas::kLayoutSize.x;
  return screen.x / canvas->ScaleFor(screen);
}

Vec3 FindNearestPointOnLine(Vec3 origin, Vec3 end, Vec3 point) {
  const Vec3 direction = end - origin;
  const float length = glm::length(direction);
  const Vec3 unit = length > kTiny ? direction / length : Vec3(0);
  // The clamp holds the projection on the segment: from 0 to 10 along x, a point at x = 14 gives
  // the end.
  return origin + unit * std::clamp(glm::dot(point - origin, unit), 0.0f, length);
}

Vec3 OrthogonalVector(Vec3 v) {
  const float length = glm::length(v);
  const Vec3 n = length > kTiny ? v / length : Vec3(0);
  // Each candidate has a zero dot product with n, but one may vanish when n lies along an axis, so
  // the longest is taken. For (0, 5, 0), a is zero and the result is (0, 0, -1).
  const Vec3 a(-n.z, 0, n.x), b(0, n.z, -n.y), c(-n.y, n.x, 0);
  Vec3 taken = glm::length(a) > glm::length(b) ? a : b;
  if (glm::length(c) > glm::length(taken)) taken = c;
  return taken;
}

float FastSqrDist(Vec3 first, Vec3 second) {
  const Vec3 d = glm::abs(first - second);
  // For an offset of (3, 4, 0) this is 7, where the true distance is 5, so thresholds must be
  // chosen for this measure.
  return d.x + d.y + d.z;
}

float NormalizeInput(float min, float max, float value) {
  if (max - min <= 0) return 0;
  return std::clamp((value - min) / (max - min), 0.0f, 1.0f);
}

float InverseNormalizeInput(float min, float max, float value) {
  if (max - min <= 0) return 1;
  return 1 - NormalizeInput(min, max, value);
}

float CalculateValue(float current, float number, float step) {
  const float away = std::abs(number - current);
  if (away <= step * 0.1f) return current;
  // Rounds to the nearest step, so the result can pass `number`: from 0 toward 2.6 by 1 gives 3.
  // Toward 0.4 it rounds to no steps and stays at 0.
  const float steps = std::nearbyint(away / step);
  return number > current ? current + steps * step : current - steps * step;
}

size_t GetClosestIndex(std::span<const Vec3> positions, Vec3 referencePoint) {
  size_t best = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < positions.size(); ++i) {
    const float distance = glm::distance(referencePoint, positions[i]);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

Vec3 GetClosest(std::span<const Vec3> positions, Vec3 referencePoint) {
  // GetClosestIndex also answers 0 for an empty span, so emptiness is tested before indexing.
  return positions.empty() ? Vec3(0) : positions[GetClosestIndex(positions, referencePoint)];
}

}  // namespace frame
