/*
 * Measures and changes object trees without keeping anything between calls. Collider lists
 * gathered by GetColliders can be handed to GetColliderBounds, which measures each collider
 * through WorldBounds and merges the boxes with Encapsulate; GetMaxBounds instead measures shapes
 * by their corners. Layer changes walk the tree through ForTree, and the angles on the ground and
 * in the play plane share PlaneAngle.
 */
#include "frame/utils/scene_queries.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/shape.h"
#include "engine/scene/layers.h"
#include "engine/tween/object_tween.h"
#include "engine/ui/rect_box.h"

namespace frame {
namespace {

// A point this far off lies beyond any collider of the yard, so the nearest surface point to it is the collider's
// extreme that way, to well within a millimetre.
constexpr float kFar = 1e4f;

bool Keeps(const engine::Collider& collider, bool includeTriggers) {
  return collider.IsEnabled() && (includeTriggers || !collider.IsTrigger());
}

void Walk(const engine::Rigidbody& body, const SceneObject& at, bool includeTriggers,
          std::vector<Ref<engine::Collider>>& into) {
  // The body's own object passes this test, while an object with a different body ends its whole
  // branch, since the children are only reached below. Starting at such an object gives an empty
  // list.
  if (const Ref<engine::Rigidbody> own = at.Get<engine::Rigidbody>(); own && own.Get() != &body) return;
  for (const Ref<engine::Collider>& collider : at.GetAll<engine::Collider>())
    if (Keeps(*collider, includeTriggers)) into.push_back(collider);
  for (const SceneObject* child : at.Children()) Walk(body, *child, includeTriggers, into);
}

// Turns two corners into centre and size: a min of 1 and a max of 3 give centre 2, size 2.
Bounds Between(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, max - min}; }

// The eight corners of a box of `size` about the object's origin, in the world.
void Corners(const SceneObject& object, Vec3 center, Vec3 size, Vec3& min, Vec3& max) {
  // The three low bits of i pick the signs of x, y and z: i = 5 gives +x, -y, +z. All eight are
  // needed because a turned object can have any of them outermost. `min` and `max` are only
  // widened, so several boxes can be gathered into one pair.
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner = center + size * 0.5f * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const Vec3 world = object.ToWorld(corner);
    min = glm::min(min, world);
    max = glm::max(max, world);
  }
}

float PlaneAngle(Vec3 direction, Vec3 forward) {
  const float lengths = engine::Length(direction) * engine::Length(forward);
  // A direction of no length has no angle; 0 avoids dividing by zero.
  if (lengths < 1e-15f) return 0;
  // Rounding can push the cosine of parallel directions just past 1, where acos gives
  // not-a-number, hence the clamp.
  return engine::Degrees(std::acos(std::clamp(engine::Dot(direction, forward) / lengths, -1.0f, 1.0f)));
}

// The layer table may leave out one of the item layers: the yard's items lie on none of its own.
std::optional<int> KnownLayer(std::string_view name) {
  try {
    return engine::LayerNamed(name);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

void ForTree(SceneObject& object, const auto& visit) {
  visit(object);
  for (SceneObject* child : object.Children()) ForTree(*child, visit);
}

}  // namespace

void Bounds::Encapsulate(const Bounds& other) {
  *this = Between(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

std::vector<Ref<engine::Collider>> GetColliders(const SceneObject& object, bool includeTriggers) {
  std::vector<Ref<engine::Collider>> colliders;
  // Disabled colliders stay in this list, unlike in the body's; GetColliderBounds skips them
  // later.
  for (const Ref<engine::Collider>& collider : object.GetAllInChildren<engine::Collider>())
    if (collider->Self().IsActive() && (includeTriggers || !collider->IsTrigger())) colliders.push_back(collider);
  return colliders;
}

std::vector<Ref<engine::Collider>> GetColliders(const engine::Rigidbody& body, bool includeTriggers) {
  return GetColliders(body, body.Self(), includeTriggers);
}

std::vector<Ref<engine::Collider>> GetColliders(const engine::Rigidbody& body, const SceneObject& from,
                                                bool includeTriggers) {
  std::vector<Ref<engine::Collider>> colliders;
  Walk(body, from, includeTriggers, colliders);
  return colliders;
}

Bounds WorldBounds(const engine::Collider& collider) {
  const Vec3 center = collider.Self().ToWorld(collider.Center());
  Vec3 min, max;
  // Each axis is probed from both sides, and only that axis's coordinate is kept. A sphere of
  // radius 1 at x = 5 gives 4 from the low side and 6 from the high one.
  for (int axis = 0; axis < 3; ++axis) {
    Vec3 away(0);
    away[axis] = kFar;
    min[axis] = collider.ClosestPoint(center - away)[axis];
    max[axis] = collider.ClosestPoint(center + away)[axis];
  }
  return Between(min, max);
}

Bounds GetColliderBounds(std::span<const Ref<engine::Collider>> colliders) {
  // Optional, so that the first box is taken as it is: merging into a zero box would stretch the
  // result to the world's origin.
  std::optional<Bounds> bounds;
  for (const Ref<engine::Collider>& collider : colliders) {
    if (!collider || !collider->IsEnabled()) continue;
    const Bounds one = WorldBounds(*collider);
    if (bounds) {
      bounds->Encapsulate(one);
    } else {
      bounds = one;
    }
  }
  return bounds.value_or(Bounds{});
}

Bounds GetColliderBounds(const SceneObject& object) {
  const std::vector<Ref<engine::Collider>> own = object.GetAll<engine::Collider>();
  return GetColliderBounds(own);
}

Bounds GetMaxBounds(const SceneObject& object) {
  bool any = false;
  // Inverted infinities let the first corner replace both ends.
  Vec3 min(std::numeric_limits<float>::infinity()), max(-std::numeric_limits<float>::infinity());
  for (const Ref<engine::Shape>& shape : object.GetAllInChildren<engine::Shape>()) {
    // Until one shape has been taken a disabled one counts too; after that only enabled shapes
    // widen the box.
    if (!shape->Self().IsActive() || (any && !shape->IsEnabled())) continue;
    Corners(shape->Self(), Vec3(0), shape->Size(), min, max);
    any = true;
  }
  // Without a shape the infinities must not reach Between, whose sum of them would be
  // not-a-number.
  return any ? Between(min, max) : Bounds{object.Position(), Vec3(0)};
}

void SetLayerRecursivly(SceneObject& object, std::string_view newLayer) {
  // Both names are looked up before the walk, so an unknown one throws while the tree is still
  // unchanged.
  const int from = engine::LayerNamed("Default"), to = engine::LayerNamed(newLayer);
  ForTree(object, [&](SceneObject& at) {
    if (at.Layer() == from) at.SetLayer(to);
  });
}

void SetItemLayerRecursivly(SceneObject& object, std::string_view newLayer) {
  SetItemLayerRecursivly(object, engine::LayerNamed(newLayer));
}

void SetItemLayerRecursivly(SceneObject& object, int newLayer) {
  std::vector<int> items;
  for (const std::string_view name : {"HeldItem", "InventoryItem", "Item"})
    if (const std::optional<int> layer = KnownLayer(name)) items.push_back(*layer);
  ForTree(object, [&](SceneObject& at) {
    // An object on another layer keeps it, but the walk still goes on to its children.
    if (std::ranges::find(items, at.Layer()) != items.end()) at.SetLayer(newLayer);
  });
}

// An empty list, or one whose objects are all gone, also gives 0, so a caller must check before
// indexing. The strict comparison keeps the first of equals.
size_t GetClosestIndex(std::span<const Ref<SceneObject>> objects, Vec3 referencePoint) {
  size_t best = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!objects[i]) continue;
    const float distance = engine::Length(objects[i]->Position() - referencePoint);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// The angle starts at +x and turns toward +z: with radius 2, 0 lies 2 along x and a quarter turn 2
// along z. The height stays the centre's.
Vec3 GetCirclePointTopPlane(Vec3 center, float rad, float radius) {
  return {center.x + std::cos(rad) * radius, center.y, center.z + std::sin(rad) * radius};
}

void TransformLerp(SceneObject& transform, const SceneObject& target, float part) {
  transform.SetPositionAndRotation(engine::Lerp(transform.Position(), target.Position(), part),
                                   engine::Slerp(transform.Rotation(), target.Rotation(), part));
}

// The target's local numbers are applied under `transform`'s own parent, so the two end in the
// same place only if their parents' poses agree.
void DoLocalTransform(SceneObject& transform, const SceneObject& target, float delay) {
  engine::MoveTo(transform, target.LocalPosition(), delay, engine::PoseSpace::Local);
  engine::RotateTo(transform, target.LocalRotation(), delay, engine::PoseSpace::Local);
}

// With the object at (10, 0, 0), unturned and at scale 2, (1, 0, 0) becomes (11, 0, 0), not (12,
// 0, 0).
Vec3 TransformPointUnscaled(const SceneObject& transform, Vec3 position) {
  return transform.Position() + transform.Rotation() * position;
}

Vec3 InverseTransformPointUnscaled(const SceneObject& transform, Vec3 position) {
  // Undoes TransformPointUnscaled in reverse order: first the position, then the turn.
  return engine::Inverse(transform.Rotation()) * (position - transform.Position());
}

float ReturnLocalPosition(DotAxis axis, Ref<SceneObject> transform) {
  if (!transform) return 0;
  const Vec3 p = transform->LocalPosition();
  // Relies on DotAxis listing each axis as a positive and negative pair: down is 3, so the sign is
  // -1 and the coordinate 3 / 2 = 1, which is y.
  constexpr std::array<float, 6> sign{1, -1, 1, -1, 1, -1};
  const auto index = static_cast<size_t>(axis);
  return sign[index] * p[static_cast<int>(index / 2)];
}

Vec3 ReturnAxis(DotAxis axis, Ref<SceneObject> transform) {
  if (!transform) return Vec3(0);
  const std::array<Vec3, 3> axes{transform->Right(), transform->Up(), transform->Forward()};
  const auto index = static_cast<size_t>(axis);
  return index % 2 == 0 ? axes[index / 2] : -axes[index / 2];
}

Vec3 ReturnAxis(Axis axis, Ref<SceneObject> transform) {
  // Doubling lands on the positive member of the pair: y is 1 and becomes 2, up.
  return ReturnAxis(static_cast<DotAxis>(static_cast<int>(axis) * 2), transform);
}

// Adds up the coordinate differences: an offset of (3, 4, 0) gives 7. Compare it only with limits
// measured the same way.
float FastSqrDist(const SceneObject& first, const SceneObject& second) {
  const Vec3 d = glm::abs(first.Position() - second.Position());
  return d.x + d.y + d.z;
}

Vec3 GetMeanVector(std::span<const std::optional<Vec3>> positions) {
  Vec3 sum(0);
  int count = 0;
  for (const std::optional<Vec3>& position : positions) {
    if (!position) continue;
    sum += *position;
    ++count;
  }
  return sum / static_cast<float>(count);
}

float GetVerticalDirection(Vec3 from, Vec3 to) {
  const Vec3 d = to - from;
  // The height is taken without sign, so a point above and one equally far below give the same
  // angle, 45 for a rise of 1 over a ground distance of 1. Straight up gives 90.
  return engine::Degrees(std::atan(std::abs(d.y) / std::hypot(d.x, d.z)));
}

float GetHorizontalDirection(Vec3 from, Vec3 to, Vec3 forward) {
  Vec3 d = to - from;
  d.y = 0;
  const float angle = PlaneAngle(d, forward);
  // With `forward` along +x, an offset of (1, 5, 1) flattens to (1, 0, 1), 45 degrees off, and its
  // positive z makes that -45.
  return d.z > 0 ? -angle : angle;
}

// Unlike the ground angle this one carries no sign: it runs from 0 to 180 whichever side `to` lies
// on.
float GetAngleAroundZAxis(Vec3 from, Vec3 to, Vec3 forward) {
  Vec3 d = to - from;
  d.z = 0;
  return PlaneAngle(d, forward);
}

engine::Vec2 ActualSize(const engine::RectBox& box) {
  const engine::Rect& placed = box.Placed();
  // Rounds the edges, not the size: edges at 0.4 and 10.6 become 0 and 11, so 11 pixels, where the
  // width of 10.2 would round to 10.
  return glm::round(placed.Max) - glm::round(placed.Min);
}

}  // namespace frame
