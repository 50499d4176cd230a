#include "engine/physics/bullet_world.h"

namespace engine {
namespace {

// Whether a sweep of `body` may meet the object of `proxy` as a contact would: the layer matrix, ignored pairs and
// Bullet's own filters all count.
bool MayMeet(btCollisionObject& body, btBroadphaseProxy* proxy, btOverlapFilterCallback* filter,
             btDispatcher& dispatcher) {
  if (filter && !filter->needBroadphaseCollision(body.getBroadphaseHandle(), proxy)) return false;
  return dispatcher.needsCollision(&body, static_cast<btCollisionObject*>(proxy->m_clientObject));
}

btVector3 WorldNormal(const btCollisionWorld::LocalConvexResult& result, bool normalInWorld) {
  return normalInWorld ? result.m_hitNormalLocal
                       : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
}

// The first static collider a body's swept sphere would pass into on its way, among those the body collides with:
// the layer matrix, ignored pairs and Bullet's own filters all count, as for a contact. Only static ones: a floor or
// a wall is what a thing must never be lost through, and a body's own colliders are told apart only leaf by leaf,
// which a sweep of the whole body cannot do (a held gun would catch on its holder's hand).
struct FirstInTheWay final : btCollisionWorld::ClosestConvexResultCallback {
  FirstInTheWay(btCollisionObject& body, const btVector3& from, const btVector3& to, btOverlapFilterCallback* filter,
                btDispatcher& dispatcher, btScalar allowedPenetration)
      : ClosestConvexResultCallback(from, to),
        body(body),
        filter(filter),
        dispatcher(dispatcher),
        allowedPenetration(allowedPenetration) {
    m_collisionFilterGroup = body.getBroadphaseHandle()->m_collisionFilterGroup;
    m_collisionFilterMask = body.getBroadphaseHandle()->m_collisionFilterMask;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    return other != &body && other->isStaticObject() && other->hasContactResponse() &&
           ClosestConvexResultCallback::needsCollision(proxy) && MayMeet(body, proxy, filter, dispatcher);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
    const btVector3 normal = WorldNormal(result, normalInWorld);
    // Leaving a surface, or only grazing into it, is for the contacts to settle.
    if (normal.dot(m_convexToWorld - m_convexFromWorld) >= -allowedPenetration) return 1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
  }

  btCollisionObject& body;
  btOverlapFilterCallback* filter;
  btDispatcher& dispatcher;
  btScalar allowedPenetration;
};

// Every dynamic body that a driven body's leaf passes over on its way, with the leaf of it that was met.
struct PassedOver final : btCollisionWorld::ConvexResultCallback {
  PassedOver(btCollisionObject& body, btOverlapFilterCallback* filter, btDispatcher& dispatcher)
      : body(body), filter(filter), dispatcher(dispatcher) {
    m_collisionFilterGroup = body.getBroadphaseHandle()->m_collisionFilterGroup;
    m_collisionFilterMask = body.getBroadphaseHandle()->m_collisionFilterMask;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    return other != &body && !other->isStaticOrKinematicObject() && other->hasContactResponse() &&
           ConvexResultCallback::needsCollision(proxy) && MayMeet(body, proxy, filter, dispatcher);
  }

  // Keeps the fraction at 1, so that the sweep goes on past every hit.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
    const btVector3 normal = WorldNormal(result, normalInWorld);
    const int leaf = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    hits.push_back({result.m_hitCollisionObject, leaf, result.m_hitPointLocal, normal});
    return m_closestHitFraction;
  }

  struct Hit {
    const btCollisionObject* Object;
    int Leaf;
    btVector3 Point, Normal;
  };
  btCollisionObject& body;
  btOverlapFilterCallback* filter;
  btDispatcher& dispatcher;
  std::vector<Hit> hits;
};

}  // namespace

void PhysicsInside::SweepDriven(const std::vector<std::pair<Rigidbody*, btTransform>>& driven,
                                std::map<PairKey, Touch>& into) {
  for (const auto& [body, before] : driven) {
    btRigidBody& native = *body->_state->Body;
    const btTransform after = native.getWorldTransform();
    if ((after.getOrigin() - before.getOrigin()).length2() <= native.getCcdSquareMotionThreshold()) continue;
    for (Collider* collider : body->_state->Solids) {
      const btCollisionShape* shape = collider->_native->Shape.get();
      if (!shape->isConvex()) continue;
      const btTransform& placed = collider->_native->Placed;
      PassedOver passed(native, World.getPairCache()->getOverlapFilterCallback(), Dispatcher);
      World.convexSweepTest(static_cast<const btConvexShape*>(shape), before * placed, after * placed, passed);
      for (const PassedOver::Hit& hit : passed.hits) {
        Collider* other = ColliderOf(hit.Object, hit.Leaf);
        if (!other || !Touches(*collider, *other)) continue;
        // The hit's normal points out of what was met, toward the driven body, its first side here.
        Meet(into, collider, other, {FromBullet(hit.Point), FromBullet(hit.Normal), 0, 0});
      }
    }
  }
}

void RestingWorld::integrateTransforms(btScalar step) {
  _swept.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    // A body whose colliders are all switched off (a weapon carried out of the inventory) passes through anything.
    const btCollisionShape* shape = body->getCollisionShape();
    if (body->isStaticOrKinematicObject() || !body->isActive() || shape->isConvex() || !shape->isCompound() ||
        static_cast<const btCompoundShape*>(shape)->getNumChildShapes() == 0 ||
        body->getCcdSquareMotionThreshold() == 0 || !body->hasContactResponse()) {
      continue;
    }
    _swept.emplace_back(body, body->getWorldTransform());
  }
  btDiscreteDynamicsWorld::integrateTransforms(step);
  for (const auto& [body, before] : _swept) {
    const btVector3 from = before.getOrigin();
    const btVector3 to = body->getWorldTransform().getOrigin();
    if ((to - from).length2() <= body->getCcdSquareMotionThreshold()) continue;
    btSphereShape sphere(body->getCcdSweptSphereRadius());
    FirstInTheWay hit(*body, from, to, getPairCache()->getOverlapFilterCallback(), *getDispatcher(),
                      getDispatchInfo().m_allowedCcdPenetration);
    btTransform end = before;
    end.setOrigin(to);
    convexSweepTest(&sphere, before, end, hit);
    if (!hit.hasHit() || hit.m_closestHitFraction >= 1) continue;
    // The body stops where its sphere first touched and keeps its velocity: the next step's contacts hold it there.
    btTransform stopped = body->getWorldTransform();
    stopped.setOrigin(from.lerp(to, hit.m_closestHitFraction));
    body->proceedToTransform(stopped);
  }
}

}  // namespace engine
