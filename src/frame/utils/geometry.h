#pragma once

// Small spatial helpers that every part of the game calls; none keeps state.

#include <span>

#include "engine/math/math.h"

namespace engine {
class SceneObject;
}

namespace frame {

using engine::Vec3;

// How wide the screen is in the units of the canvas that holds `object`, laid out or not yet; the layout's own width
// without a canvas or a screen.
float CanvasWidth(const engine::SceneObject& object);

// The point of the segment nearest to `point`; a segment shorter than 0.00001 gives `origin`.
Vec3 FindNearestPointOnLine(Vec3 origin, Vec3 end, Vec3 point);
// A vector at right angles to `v`, not normalised; zero for zero.
Vec3 OrthogonalVector(Vec3 v);
// |dx| + |dy| + |dz|: a cheap distance for far-away tests, not a squared one.
float FastSqrDist(Vec3 first, Vec3 second);
// (value - min) / (max - min) within 0..1, and 0 when the range is empty.
float NormalizeInput(float min, float max, float value);
// 1 minus the same, and 1 when the range is empty.
float InverseNormalizeInput(float min, float max, float value);
// A move from `current` toward `number` in whole steps; a move of a tenth of a step or less stays put.
float CalculateValue(float current, float number, float step);
// The nearest of the positions, the first met on a tie; the zero vector, or index 0, when there are none.
Vec3 GetClosest(std::span<const Vec3> positions, Vec3 referencePoint);
size_t GetClosestIndex(std::span<const Vec3> positions, Vec3 referencePoint);

}  // namespace frame
