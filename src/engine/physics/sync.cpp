// Bringing Bullet up to date with the scene, and the scene with Bullet.

#include "engine/physics/bullet_world.h"
#include "engine/scene/layers.h"

namespace engine {
namespace {

bool SamePose(const btTransform& a, const btTransform& b) {
  constexpr float kSlack = 1e-5f;
  return a.getOrigin().distance2(b.getOrigin()) < kSlack * kSlack &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < kSlack;
}

int DepthOf(const SceneObject& object) {
  int depth = 0;
  for (Ref<SceneObject> parent = object.Parent(); parent; parent = parent->Parent()) ++depth;
  return depth;
}

}  // namespace

bool PhysicsInside::Touches(const Collider& a, const Collider& b) const {
  if (&a == &b || !a.IsActiveAndEnabled() || !b.IsActiveAndEnabled()) return false;
  const Rigidbody* bodyA = a._native->Body;
  const Rigidbody* bodyB = b._native->Body;
  if (bodyA == bodyB) return false;
  if (bodyA && bodyB && bodyA->Group() != 0 && bodyA->Group() == bodyB->Group()) return false;
  if (!LayersTouching(a.Self().Layer()).Has(b.Self().Layer())) return false;
  return !Ignored.contains(a.Id().Slot < b.Id().Slot ? PairKey{a.Id(), b.Id()} : PairKey{b.Id(), a.Id()});
}

void PhysicsInside::ForgetPairs(btCollisionObject* object) {
  if (object && object->getBroadphaseHandle()) {
    World.getPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), &Dispatcher);
  }
}

void PhysicsInside::ForgetPairs(Collider& collider) {
  if (!collider._native) return;
  if (collider._native->Object) ForgetPairs(collider._native->Object.get());
  if (collider._native->Body) ForgetPairs(collider._native->Body->_state->Body.get());
}

void PhysicsInside::Add(Collider& collider) {
  collider._native = std::make_unique<Collider::Native>();
  Colliders.insert(
      std::upper_bound(Colliders.begin(), Colliders.end(), &collider,
                       [](const Collider* a, const Collider* b) { return a->Self().Serial() < b->Self().Serial(); }),
      &collider);
  TopologyChanged = true;
}

void PhysicsInside::Remove(Collider& collider) {
  Collider::Native& native = *collider._native;
  if (native.Object) World.removeCollisionObject(native.Object.get());
  if (native.Body) native.Body->_state->NeedsShape = true;
  // A compound may still hold the shape until the next sync rebuilds it.
  if (native.Shape) RetiredShapes.push_back(std::move(native.Shape));
  std::erase(Colliders, &collider);
  if (native.Body) std::erase(native.Body->_state->Solids, &collider);
  std::erase_if(Touching,
                [&](const auto& entry) { return entry.first.A == collider.Id() || entry.first.B == collider.Id(); });
  collider._native.reset();
  TopologyChanged = true;
}

void PhysicsInside::Add(Rigidbody& body) {
  Rigidbody::State& state = *body._state;
  state.Compound = std::make_unique<btCompoundShape>(false, 0);
  btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, state.Compound.get());
  state.Body = std::make_unique<btRigidBody>(info);
  state.Body->setUserPointer(&body);
  state.Body->setUserIndex(int(ObjectKind::Body));
  state.Body->setCollisionFlags(state.Body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  state.True = state.Previous = {body.Self().Position(), body.Self().Rotation()};
  state.NeedsShape = state.NeedsPose = true;
  Bodies.insert(
      std::upper_bound(Bodies.begin(), Bodies.end(), &body,
                       [](const Rigidbody* a, const Rigidbody* b) { return a->Self().Serial() < b->Self().Serial(); }),
      &body);
  World.addRigidBody(state.Body.get());
  body.ApplySettings();
  TopologyChanged = true;
}

void PhysicsInside::Remove(Rigidbody& body) {
  for (Joint* joint : std::vector(Joints)) {
    if (joint->_state->Own == &body || joint->_state->Other == &body) {
      if (joint->_state->Constraint) World.removeConstraint(joint->_state->Constraint.get());
      joint->_state->Constraint.reset();
      joint->_state->Own = joint->_state->Other = nullptr;
    }
  }
  Rigidbody::State& state = *body._state;
  World.removeRigidBody(state.Body.get());
  for (Collider* collider : state.Solids) collider->_native->Body = nullptr;
  for (Collider* collider : Colliders) {
    if (collider->_native->Body == &body) collider->_native->Body = nullptr;
  }
  state.Solids.clear();
  std::erase(Bodies, &body);
  std::erase(WriteOrder, &body);
  state.Body.reset();
  state.Compound.reset();
  TopologyChanged = true;
}

// Every collider lies on the nearest enabled body above it.
void PhysicsInside::Assign() {
  for (Rigidbody* body : Bodies) {
    body->_state->Solids.clear();
    body->_state->NeedsShape = true;
    body->_state->Depth = DepthOf(body->Self());
  }
  for (Collider* collider : Colliders) {
    Rigidbody* body = nullptr;
    for (Ref<SceneObject> object = &collider->Self(); object && !body; object = object->Parent()) {
      for (const Ref<Rigidbody>& candidate : object->GetAll<Rigidbody>()) {
        if (candidate->_state && candidate->_state->Body) body = candidate.Get();
      }
    }
    Collider::Native& native = *collider->_native;
    const bool ownObject = !body || collider->IsTrigger();
    if (native.Object && (!ownObject || native.Body != body)) {
      World.removeCollisionObject(native.Object.get());
      native.Object.reset();
    }
    native.Body = body;
    native.NeedsShape = true;
    if (body && !collider->IsTrigger()) body->_state->Solids.push_back(collider);
  }
  WriteOrder = Bodies;
  std::stable_sort(WriteOrder.begin(), WriteOrder.end(),
                   [](const Rigidbody* a, const Rigidbody* b) { return a->_state->Depth < b->_state->Depth; });
  TopologyChanged = false;
  ShapesChanged = true;
}

void PhysicsInside::Sync(float stepLength) {
  if (TopologyChanged) Assign();
  for (Collider* collider : Colliders) {
    Collider::Native& native = *collider->_native;
    const Vec3 scale = collider->Self().Scale();
    if (native.NeedsShape || scale != native.BuiltScale) {
      if (native.Shape) RetiredShapes.push_back(std::move(native.Shape));
      native.Shape = collider->MakeShape(scale);
      native.Shape->setUserPointer(collider);
      native.BuiltScale = scale;
      native.NeedsShape = false;
      if (native.Object) native.Object->setCollisionShape(native.Shape.get());
      if (native.Body && !collider->IsTrigger()) native.Body->_state->NeedsShape = true;
    }
    if (!native.Body || collider->IsTrigger()) PlaceOwnObject(*collider);
  }
  for (Rigidbody* body : Bodies) {
    Rigidbody::State& state = *body->_state;
    if (!state.NeedsShape) {
      // A collider that moved within its body reshapes the compound.
      for (const Collider* collider : state.Solids) {
        if (!SamePose(collider->_native->Placed, Placement(*body, *collider))) state.NeedsShape = true;
      }
    }
    if (state.NeedsShape) Rebuild(*body);
    PlaceBody(*body);
  }
  RetiredShapes.clear();
  for (Joint* joint : Joints) {
    if (!joint->_state->Constraint && !joint->_broken) MakeJoint(*joint);
  }
  (void)stepLength;
}

}  // namespace engine
