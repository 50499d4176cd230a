#pragma once

// Questions about the shapes in the world. Every query takes a layer mask and whether triggers count; results are
// sorted near to far (ties by the collider's object serial), and a capped query keeps the nearest.

#include <limits>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/scene/layers.h"

namespace engine {

class Collider;
class Rigidbody;

struct QueryFilter {
  LayerMask Layers = LayerMask::All();
  bool HitTriggers = true;
  // The most hits to keep; 0 keeps them all.
  size_t MaxHits = 0;
};

struct RaycastHit {
  Ref<Collider> Collider;
  // Empty for a static collider.
  Ref<Rigidbody> Body;
  Vec3 Point;
  Vec3 Normal;
  float Distance = 0;
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A ray ignores a collider it starts in. The direction need not be unit length.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity, QueryFilter filter = {});
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity, QueryFilter filter = {});

// A ray cast again and again, as a figure looks at the ground under its feet: cast from the same place the same way
// with the same filter, it meets what it met the last time unless a collider on one of the filter's layers has moved,
// been reshaped, come or gone since, and then it is cast anew. Standing still on still ground costs no cast.
class RepeatedRay {
 public:
  std::optional<RaycastHit> Cast(const Ray& ray, float maxDistance, QueryFilter filter = {});

 private:
  bool _cast = false;
  Ray _ray;
  float _maxDistance = 0;
  QueryFilter _filter;
  uint64_t _castAt = 0;
  std::optional<RaycastHit> _hit;
};

// Swept shapes. A collider the shape already overlaps at the start is hit at distance 0, with point zero and the
// normal against the direction.
std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = kInfinity,
                                      QueryFilter filter = {});
std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance = kInfinity,
                                     QueryFilter filter = {});
std::vector<RaycastHit> BoxCastAll(const Ray& ray, Vec3 halfExtents, Quat rotation, float maxDistance = kInfinity,
                                   QueryFilter filter = {});
// A capsule between two points, swept along the ray.
std::vector<RaycastHit> CapsuleCastAll(Vec3 pointA, Vec3 pointB, float radius, Vec3 direction,
                                       float maxDistance = kInfinity, QueryFilter filter = {});

// The colliders that overlap a shape, in object serial order.
std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, QueryFilter filter = {});
std::vector<Ref<Collider>> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = {}, QueryFilter filter = {});
std::vector<Ref<Collider>> OverlapCapsule(Vec3 pointA, Vec3 pointB, float radius, QueryFilter filter = {});

}  // namespace engine
