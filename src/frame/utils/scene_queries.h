#pragma once

// Questions asked of an object tree: its colliders, the boxes round its colliders or shapes, the nearest of several
// objects, its layers, and small moves of one transform toward another. None keeps state.

#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/scene_object.h"

namespace engine {
class Collider;
class Rigidbody;
class RectBox;
}  // namespace engine

namespace frame {

using engine::Quat;
using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

// An axis-aligned box; the empty one has centre and size zero.
struct Bounds {
  Vec3 Center{0};
  Vec3 Size{0};

  Vec3 Min() const { return Center - Size * 0.5f; }
  Vec3 Max() const { return Center + Size * 0.5f; }
  void Encapsulate(const Bounds& other);
  bool operator==(const Bounds&) const = default;
};

enum class DotAxis { right = 0, left = 1, up = 2, down = 3, forward = 4, back = 5 };
enum class Axis { x = 0, y = 1, z = 2 };

// The colliders of the object and its active descendants, parents first; triggers only when asked for.
std::vector<Ref<engine::Collider>> GetColliders(const SceneObject& object, bool includeTriggers);
// The enabled colliders of one body: its object's tree, less every branch that has a body of its own.
std::vector<Ref<engine::Collider>> GetColliders(const engine::Rigidbody& body, bool includeTriggers);
std::vector<Ref<engine::Collider>> GetColliders(const engine::Rigidbody& body, const SceneObject& from,
                                                bool includeTriggers);

// The world box of one collider, and the box round every enabled one of a list (empty when none is).
Bounds WorldBounds(const engine::Collider& collider);
Bounds GetColliderBounds(std::span<const Ref<engine::Collider>> colliders);
// Only the colliders on the object itself, not its children.
Bounds GetColliderBounds(const SceneObject& object);
// The box round the shapes of the object and its active descendants; a box of size zero at the object without any.
Bounds GetMaxBounds(const SceneObject& object);

// "Default" objects of the tree move to `newLayer`; others keep theirs.
void SetLayerRecursivly(SceneObject& object, std::string_view newLayer);
// Objects of the tree that lie on "HeldItem", "InventoryItem" or "Item" move to the new layer.
void SetItemLayerRecursivly(SceneObject& object, std::string_view newLayer);
void SetItemLayerRecursivly(SceneObject& object, int newLayer);

inline Vec3 PositionOf(const SceneObject& object) { return object.Position(); }
template <class T>
requires(!std::is_same_v<T, SceneObject>) Vec3 PositionOf(const T& component) { return component.Self().Position(); }

// The nearest of the items by their object's position, the first met on a tie; empty for none. Items are objects or
// components.
template <class Range>
auto GetClosest(Vec3 point, const Range& items) {
  using Item = std::remove_cvref_t<decltype(*std::begin(items))>;
  Item best{};
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& item : items) {
    if (!item) continue;
    const float distance = engine::Length(PositionOf(*item) - point);
    if (distance < bestDistance) {
      best = item;
      bestDistance = distance;
    }
  }
  return best;
}
size_t GetClosestIndex(std::span<const Ref<SceneObject>> objects, Vec3 referencePoint);

// A point of the level circle round `center`; `rad` in radians.
Vec3 GetCirclePointTopPlane(Vec3 center, float rad, float radius);
// Moves and turns `transform` the part of the way to `target`, clamped.
void TransformLerp(SceneObject& transform, const SceneObject& target, float part);
// Eases the local position and turn to the target's over `delay` seconds.
void DoLocalTransform(SceneObject& transform, const SceneObject& target, float delay);
// Local to world and back by the object's position and turn alone, as if its scale were 1.
Vec3 TransformPointUnscaled(const SceneObject& transform, Vec3 position);
Vec3 InverseTransformPointUnscaled(const SceneObject& transform, Vec3 position);
// One signed coordinate of the local position, or a signed direction; 0 or zero for an object that is gone.
float ReturnLocalPosition(DotAxis axis, Ref<SceneObject> transform);
Vec3 ReturnAxis(DotAxis axis, Ref<SceneObject> transform);
Vec3 ReturnAxis(Axis axis, Ref<SceneObject> transform);
float FastSqrDist(const SceneObject& first, const SceneObject& second);
// The mean of the entries that hold a value; not-a-number in each coordinate when none does.
Vec3 GetMeanVector(std::span<const std::optional<Vec3>> positions);
// Elevation in degrees of `to` seen from `from`.
float GetVerticalDirection(Vec3 from, Vec3 to);
// The unsigned angle in degrees on the ground between the way to `to` and `forward`, negative when it points away
// from the camera.
float GetHorizontalDirection(Vec3 from, Vec3 to, Vec3 forward);
// The same in the play plane.
float GetAngleAroundZAxis(Vec3 from, Vec3 to, Vec3 forward);

// The play plane is z = 0. What lies this near it is left be: Bullet's rounding and its contacts rock bodies off it by
// far less every step, and putting one back each step would wake it, or send a whole figure through the next sync.
inline constexpr float kOnThePlane = 0.001f;

// A UI box's size in whole pixels as the last layout placed it on its canvas; the inventory sizes its panels by it.
engine::Vec2 ActualSize(const engine::RectBox& box);

}  // namespace frame
