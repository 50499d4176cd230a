#include "engine/physics/bullet_world.h"

namespace engine {
namespace {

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
    if (other == &body || !other->isStaticObject() || !other->hasContactResponse() ||
        !ClosestConvexResultCallback::needsCollision(proxy)) {
      return false;
    }
    if (filter && !filter->needBroadphaseCollision(body.getBroadphaseHandle(), proxy)) return false;
    return dispatcher.needsCollision(&body, other);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
    const btVector3 normal =
        normalInWorld ? result.m_hitNormalLocal
                      : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // Leaving a surface, or only grazing into it, is for the contacts to settle.
    if (normal.dot(m_convexToWorld - m_convexFromWorld) >= -allowedPenetration) return 1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
  }

  btCollisionObject& body;
  btOverlapFilterCallback* filter;
  btDispatcher& dispatcher;
  btScalar allowedPenetration;
};

}  // namespace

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
