/*
 * Answers ray casts, shape sweeps and overlap tests against the Bullet world, in an order that
 * does not hang on how Bullet walks its pairs. A query first brings Bullet up to date with the
 * scene, then lets a callback struct gather every collider that passes the filter. The filter is
 * asked twice: per collision object before its shapes are tested, and per collider once something
 * is met. Casts are then sorted by distance and cut to MaxHits, while sweeps begin with an overlap
 * test at their start. The single-hit forms are the full casts with MaxHits set to 1, and
 * RepeatedRay keeps its last answer while nothing it could meet has moved.
 */
#include "engine/physics/queries.h"

#include "engine/physics/bullet_world.h"

namespace engine {
namespace {

// Bullet cannot cast to infinity; nothing in a scene lies this far.
constexpr float kFarthest = 10000;

bool Accepts(const Collider* collider, const QueryFilter& filter) {
  // The null test comes first because ColliderOf gives null for a compound when the child index is
  // out of range.
  return collider && collider->IsActiveAndEnabled() && filter.Layers.Has(collider->Self().Layer()) &&
         (filter.HitTriggers || !collider->IsTrigger());
}

// Whether anything of a collision object can pass the filter, asked before Bullet tests its shapes: a figure's own
// limbs, on a layer the query leaves out, cost a look at their bounds and no more.
bool MayAccept(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
  // One acceptable collider lets the whole object through, so the callbacks must ask Accepts again
  // for the leaf that was really met.
  return PhysicsInside::AnyColliderOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                      [&](const Collider* collider) { return Accepts(collider, filter); });
}

RaycastHit HitOn(Collider& collider, Vec3 point, Vec3 normal, float distance) {
  return {&collider, collider.AttachedRigidbody(), point, Normalized(normal), distance};
}

std::vector<RaycastHit> Nearest(std::vector<RaycastHit> hits, const QueryFilter& filter) {
  // Equal distances fall back to the object's serial, so hits at 5, 2 and 2 with serials 1, 9 and
  // 4 come out as 2 (serial 4), 2 (serial 9), 5. Colliders of one object at the same distance keep
  // the order they were gathered in.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.Distance != b.Distance) return a.Distance < b.Distance;
    return a.Collider->Self().Serial() < b.Collider->Self().Serial();
  });
  // Zero means no limit. The cut must follow the sort, or it would keep whichever hits Bullet
  // found first.
  if (filter.MaxHits > 0 && hits.size() > filter.MaxHits) hits.resize(filter.MaxHits);
  return hits;
}

struct RayHits : btCollisionWorld::RayResultCallback {
  RayHits(const Ray& ray, float length, const QueryFilter& filter) : ray(ray), length(length), filter(filter) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayAccept(proxy, filter); }
  // Handing back the unchanged closest fraction keeps Bullet from shortening the ray, so colliders
  // behind this one are still reported.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    // For a compound, Bullet puts the child's index in the triangle index. Without shape info the
    // -1 is harmless for a single shape, where ColliderOf ignores it.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = PhysicsInside::ColliderOf(result.m_collisionObject, child);
    // A ray does not hit a collider it starts inside, unlike a sweep, which reports that at
    // distance 0.
    if (!Accepts(collider, filter) || collider->Contains(ray.Origin)) return m_closestHitFraction;
    const btVector3 normal = normalInWorld
                                 ? result.m_hitNormalLocal
                                 : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // The fraction is of the whole cast: 0.25 of a length of 40 is a distance of 10. This needs a
    // unit direction, which RaycastAll sees to.
    const float distance = result.m_hitFraction * length;
    hits.push_back(HitOn(*collider, ray.At(distance), FromBullet(normal), distance));
    return m_closestHitFraction;
  }
  Ray ray;
  float length;
  QueryFilter filter;
  std::vector<RaycastHit> hits;
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
  Overlaps(const btCollisionObject& probe, const QueryFilter& filter) : probe(probe), filter(filter) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayAccept(proxy, filter); }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet may hand the probe over on either side of the pair.
    const btCollisionObjectWrapper* other = a->getCollisionObject() == &probe ? b : a;
    // The wrapper holds the leaf shape of a compound, so no child index is needed here.
    auto* collider = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
    // Contact points can have a small gap between the shapes; only touching or sinking in counts.
    // One pair can give several points, hence the search that lists a collider once.
    if (point.getDistance() <= 0 && Accepts(collider, filter) &&
        std::find(found.begin(), found.end(), collider) == found.end()) {
      found.push_back(collider);
    }
    return 0;
  }
  const btCollisionObject& probe;
  QueryFilter filter;
  std::vector<Collider*> found;
};

std::vector<Collider*> Overlapping(btCollisionShape& shape, const btTransform& pose, const QueryFilter& filter) {
  PhysicsInside& inside = Physics();
  SystemOf<PhysicsWorld>().Sync();
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  Overlaps overlaps(probe, filter);
  inside.World.contactTest(&probe, overlaps);
  std::sort(overlaps.found.begin(), overlaps.found.end(), [](const Collider* a, const Collider* b) {
    // The slot parts colliders of the same object, which share a serial.
    return a->Self().Serial() != b->Self().Serial() ? a->Self().Serial() < b->Self().Serial()
                                                    : a->Id().Slot < b->Id().Slot;
  });
  return overlaps.found;
}

struct SweepHits : btCollisionWorld::ConvexResultCallback {
  // The skip list is held by reference and must outlive the sweep.
  SweepHits(const Ray& ray, float length, const QueryFilter& filter, const std::vector<Collider*>& skip)
      : ray(ray), length(length), filter(filter), skip(skip) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayAccept(proxy, filter); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = PhysicsInside::ColliderOf(result.m_hitCollisionObject, child);
    // Colliders the shape started in are already in the result at distance 0 and would otherwise
    // be listed twice.
    if (!Accepts(collider, filter) || std::find(skip.begin(), skip.end(), collider) != skip.end()) {
      return m_closestHitFraction;
    }
    const btVector3 normal =
        normalInWorld ? result.m_hitNormalLocal
                      : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // Despite its name, the hit point of a convex sweep is in world space, so unlike the normal it
    // is never turned.
    hits.push_back(
        HitOn(*collider, FromBullet(result.m_hitPointLocal), FromBullet(normal), result.m_hitFraction * length));
    return m_closestHitFraction;
  }
  Ray ray;
  float length;
  QueryFilter filter;
  const std::vector<Collider*>& skip;
  std::vector<RaycastHit> hits;
};

std::vector<RaycastHit> Sweep(btConvexShape& shape, Quat rotation, Ray ray, float maxDistance,
                              const QueryFilter& filter) {
  RefuseNonFinite(ray.Origin, "cast origin"), RefuseNonFinite(ray.Direction, "cast direction");
  ray.Direction = Normalized(ray.Direction);
  const float length = std::min(maxDistance, kFarthest);
  rotation = Normalized(rotation);
  // What the shape starts in is hit at once, where no sweep can say.
  const std::vector<Collider*> inside = Overlapping(shape, ToBullet(ray.Origin, rotation), filter);
  std::vector<RaycastHit> hits;
  // An overlap has no single point of contact, so the point stays at Vec3() and the normal simply
  // faces back along the cast.
  for (Collider* collider : inside) hits.push_back(HitOn(*collider, Vec3(), -ray.Direction, 0));
  // Without a direction or a length the cast is just an overlap test, and the hits found above are
  // still returned.
  if (ray.Direction != Vec3() && length > 0) {
    SweepHits sweep(ray, length, filter, inside);
    Physics().World.convexSweepTest(&shape, ToBullet(ray.Origin, rotation), ToBullet(ray.At(length), rotation), sweep);
    hits.insert(hits.end(), sweep.hits.begin(), sweep.hits.end());
  }
  return Nearest(std::move(hits), filter);
}

std::optional<RaycastHit> First(std::vector<RaycastHit> hits) {
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

}  // namespace

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, QueryFilter filter) {
  RefuseNonFinite(ray.Origin, "ray origin"), RefuseNonFinite(ray.Direction, "ray direction");
  const Ray unit{ray.Origin, Normalized(ray.Direction)};
  const float length = std::min(maxDistance, kFarthest);
  // Written as a negation so that a NaN distance, for which every comparison is false, also
  // returns nothing. An infinite one has become kFarthest by now.
  if (unit.Direction == Vec3() || !(length > 0)) return {};
  SystemOf<PhysicsWorld>().Sync();
  RayHits hits(unit, length, filter);
  Physics().World.rayTest(ToBullet(unit.Origin), ToBullet(unit.At(length)), hits);
  return Nearest(std::move(hits.hits), filter);
}

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, QueryFilter filter) {
  filter.MaxHits = 1;
  return First(RaycastAll(ray, maxDistance, filter));
}

std::optional<RaycastHit> RepeatedRay::Cast(const Ray& ray, float maxDistance, QueryFilter filter) {
  PhysicsInside& inside = Physics();
  filter.MaxHits = 1;
  // MaxHits is left out of the comparison, as it is always 1 here.
  const bool same = _cast && ray.Origin == _ray.Origin && ray.Direction == _ray.Direction &&
                    maxDistance == _maxDistance && filter.Layers == _filter.Layers &&
                    filter.HitTriggers == _filter.HitTriggers;
  const auto unmoved = [&] {
    for (int layer = 0; layer < kMaxLayers; ++layer) {
      // With the last cast at move count 40, a layer marked 41 forces a new cast if the filter has
      // it; a layer marked 40, or one the filter leaves out, does not.
      if (filter.Layers.Has(layer) && inside.LayerMoved[layer] > _castAt) return false;
    }
    return true;
  };
  // A met collider that has gone or been switched off counts as moved, even had its layer not heard of it.
  if (same && unmoved() && (!_hit || (_hit->Collider && _hit->Collider->IsActiveAndEnabled()))) {
    // Bullet still catches up with the scene here, as the cast would have: where that happens steers how it solves.
    SystemOf<PhysicsWorld>().Sync();
    return _hit;
  }
  // The cast runs before anything is stored: if it throws on a non-finite ray, the former answer
  // still matches the former key. A miss is kept like a hit.
  _hit = Raycast(ray, maxDistance, filter);
  _cast = true;
  _ray = ray;
  _maxDistance = maxDistance;
  _filter = filter;
  // Read after the cast, so that moves counted while it brought Bullet up to date do not make its
  // own answer stale.
  _castAt = inside.Moves;
  return _hit;
}

std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance, QueryFilter filter) {
  RefuseNonFinite(radius, "radius");
  // A negative radius is taken as 0, which sweeps a point.
  btSphereShape shape(std::max(radius, 0.0f));
  return Sweep(shape, {}, ray, maxDistance, filter);
}

std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance, QueryFilter filter) {
  filter.MaxHits = 1;
  return First(SphereCastAll(ray, radius, maxDistance, filter));
}

std::vector<RaycastHit> BoxCastAll(const Ray& ray, Vec3 halfExtents, Quat rotation, float maxDistance,
                                   QueryFilter filter) {
  RefuseNonFinite(halfExtents, "box size");
  btBoxShape shape(ToBullet(glm::abs(halfExtents)));
  shape.setMargin(std::min(shape.getMargin(), std::min({halfExtents.x, halfExtents.y, halfExtents.z}) / 2));
  return Sweep(shape, rotation, ray, maxDistance, filter);
}

std::vector<RaycastHit> CapsuleCastAll(Vec3 pointA, Vec3 pointB, float radius, Vec3 direction, float maxDistance,
                                       QueryFilter filter) {
  RefuseNonFinite(pointA, "capsule end"), RefuseNonFinite(pointB, "capsule end"), RefuseNonFinite(radius, "radius");
  // Bullet's height runs between the centres of the two caps: ends 2 apart with radius 0.5 make a
  // capsule 3 long overall.
  btCapsuleShape shape(std::max(radius, 0.0f), Distance(pointA, pointB));
  // Bullet's capsule stands upright around its middle, so it is turned from up onto the line
  // between the ends and cast from their midpoint.
  return Sweep(shape, FromToRotation(kUp, pointB - pointA), {(pointA + pointB) / 2.0f, direction}, maxDistance, filter);
}

// The overlap queries return everything found, by serial: MaxHits is not applied to them.
std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, QueryFilter filter) {
  RefuseNonFinite(center, "centre"), RefuseNonFinite(radius, "radius");
  btSphereShape shape(std::max(radius, 0.0f));
  const std::vector<Collider*> found = Overlapping(shape, ToBullet(center, Quat()), filter);
  return {found.begin(), found.end()};
}

std::vector<Ref<Collider>> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, QueryFilter filter) {
  RefuseNonFinite(center, "centre"), RefuseNonFinite(halfExtents, "box size");
  btBoxShape shape(ToBullet(glm::abs(halfExtents)));
  // Sweep normalises the rotation for casts; this goes straight to Overlapping and has to do it
  // itself.
  const std::vector<Collider*> found = Overlapping(shape, ToBullet(center, Normalized(rotation)), filter);
  return {found.begin(), found.end()};
}

std::vector<Ref<Collider>> OverlapCapsule(Vec3 pointA, Vec3 pointB, float radius, QueryFilter filter) {
  RefuseNonFinite(pointA, "capsule end"), RefuseNonFinite(pointB, "capsule end"), RefuseNonFinite(radius, "radius");
  btCapsuleShape shape(std::max(radius, 0.0f), Distance(pointA, pointB));
  const std::vector<Collider*> found =
      Overlapping(shape, ToBullet((pointA + pointB) / 2.0f, FromToRotation(kUp, pointB - pointA)), filter);
  return {found.begin(), found.end()};
}

}  // namespace engine
