// Bodies between the scene and Bullet: their compounds, poses and the forces of a step.

#include "engine/physics/bullet_world.h"

namespace engine {
namespace {

constexpr float kBareInertiaRadius = 0.1f;
constexpr float kLeastCenterShift = 1e-4f;

Vec3 CentreOf(const Collider& collider) { return collider.Self().ToWorld(collider.Center()); }

}  // namespace

btTransform PhysicsInside::Placement(const Rigidbody& body, const Collider& collider) {
  const SceneObject& self = body.Self();
  const Quat inverse = Inverse(self.Rotation());
  const Vec3 position = inverse * (CentreOf(collider) - self.Position()) - body._state->CenterOfMass;
  return ToBullet(position, Normalized(inverse * collider.Self().Rotation()));
}

void PhysicsInside::Rebuild(Rigidbody& body) {
  Rigidbody::State& state = *body._state;
  float volume = 0;
  Vec3 middle;
  for (const Collider* collider : state.Solids) {
    const float part = collider->Volume();
    volume += part;
    middle += part * (Inverse(body.Self().Rotation()) * (CentreOf(*collider) - body.Self().Position()));
  }
  const Vec3 oldCenter = state.CenterOfMass;
  state.CenterOfMass = body._centerOfMass.value_or(volume > 0 ? middle / volume : Vec3());
  KeepJointFrames(body, state.CenterOfMass - oldCenter);

  NoteSolidLayers(body);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(state.Solids.size()));
  btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (Collider* collider : state.Solids) {
    Collider::Native& native = *collider->_native;
    native.Placed = Placement(body, *collider);
    compound->addChildShape(native.Placed, native.Shape.get());
    // Each leaf's inertia about the centre of mass, by the parallel axis rule.
    const float mass = volume > 0 ? body._mass * collider->Volume() / volume : 0;
    btVector3 own;
    native.Shape->calculateLocalInertia(mass, own);
    const btMatrix3x3& turn = native.Placed.getBasis();
    const btVector3 d = native.Placed.getOrigin();
    const btMatrix3x3 shifted(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                              d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                              d.dot(d) - d.z() * d.z());
    const btMatrix3x3 local = turn.scaled(own) * turn.transpose();
    for (int i = 0; i < 3; ++i) inertia[i] += local[i] + shifted[i] * mass;
  }
  if (state.Solids.empty()) {
    const float bare = 0.4f * body._mass * kBareInertiaRadius * kBareInertiaRadius;
    state.Inertia = btVector3(bare, bare, bare);
  } else {
    // The products of inertia are dropped: Bullet takes a diagonal tensor.
    state.Inertia = btVector3(inertia[0][0], inertia[1][1], inertia[2][2]);
  }
  // Bullet sweeps only convex shapes for continuous collision, so a lone shape that sits at the centre of mass is
  // used as it is.
  const bool alone = state.Solids.size() == 1 && state.Solids[0]->_native->Placed.getOrigin().length2() < 1e-10f &&
                     state.Solids[0]->_native->Placed.getRotation().getAngle() < 1e-5f;
  state.Body->setCollisionShape(alone ? state.Solids[0]->_native->Shape.get() : compound.get());
  state.Compound = std::move(compound);
  state.NeedsShape = false;
  state.NeedsPose = true;
  body.ApplySettings();
}

// A joint's frames lie in its bodies' centre-of-mass frames. When a body's centre moves (its colliders switched on
// or off, say), the frames move back by as much, so the joint goes on holding the same points of its objects.
void PhysicsInside::KeepJointFrames(const Rigidbody& body, Vec3 shift) {
  // A rebuild that only rounds the centre differently leaves the joints as they are.
  if (Length(shift) < kLeastCenterShift) return;
  const btVector3 back = ToBullet(-shift);
  for (Joint* joint : Joints) {
    btGeneric6DofSpring2Constraint* constraint = joint->_state->Constraint.get();
    // Only the body's own joints: setting a constraint's frames has Bullet work out its transforms again, which for
    // every joint of a crowd made each new person's bodies cost as much as the crowd's joints.
    if (!constraint || (joint->_state->Own != &body && joint->_state->Other != &body)) continue;
    btTransform frameA = constraint->getFrameOffsetA();
    btTransform frameB = constraint->getFrameOffsetB();
    if (joint->_state->Own == &body) frameA.setOrigin(frameA.getOrigin() + back);
    if (joint->_state->Other == &body) frameB.setOrigin(frameB.getOrigin() + back);
    constraint->setFrames(frameA, frameB);
  }
}

bool Rigidbody::State::Stands(const SceneObject& object, const Pose& pose) {
  const Vec3 position = object.Position();
  const float slack = 1e-5f * std::max(1.0f, Length(position));
  return Distance(position, pose.Position) <= slack &&
         std::abs(std::abs(glm::dot(object.Rotation(), pose.Rotation)) - 1) < 1e-6f;
}

void PhysicsInside::PlaceBody(Rigidbody& body) {
  Rigidbody::State& state = *body._state;
  const SceneObject& self = body.Self();
  if (!state.NeedsPose && state.StillWritten(self)) {
    return;
  }
  // A teleport: the body keeps its velocity.
  const Quat rotation = Normalized(self.Rotation());
  const btTransform transform = ToBullet(self.Position() + rotation * state.CenterOfMass, rotation);
  state.Body->setWorldTransform(transform);
  state.Body->setInterpolationWorldTransform(transform);
  state.True = state.Previous = {self.Position(), rotation};
  state.Written = self.WorldPose();
  state.ShowsInterpolated = false;
  state.NeedsPose = false;
  state.MoveTarget.reset();
  World.updateSingleAabb(state.Body.get());
  Moved(*state.Body);
  body.WakeUp();
}

void PhysicsInside::PlaceOwnObject(Collider& collider) {
  Collider::Native& native = *collider._native;
  if (!native.Object) {
    native.Object = std::make_unique<btCollisionObject>();
    native.Object->setCollisionShape(native.Shape.get());
    native.Object->setUserPointer(&collider);
    native.Object->setUserIndex(int(ObjectKind::Collider));
    Fresh(*native.Object);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (collider.IsTrigger()) {
      flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT;
      native.Object->setActivationState(DISABLE_DEACTIVATION);
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    native.Object->setCollisionFlags(flags);
    native.Object->setWorldTransform(ToBullet(CentreOf(collider), Normalized(collider.Self().Rotation())));
    Moved(*native.Object);
    World.addCollisionObject(native.Object.get());
    return;
  }
  const btTransform transform = ToBullet(CentreOf(collider), Normalized(collider.Self().Rotation()));
  if (transform == native.Object->getWorldTransform()) return;
  native.Object->setWorldTransform(transform);
  Moved(*native.Object);
  World.updateSingleAabb(native.Object.get());
}

void PhysicsInside::PrepareSubStep(float fraction, float) {
  // Each body's own move and forces: the order they are applied in changes nothing.
  for (Rigidbody* body : Pushed) {
    Rigidbody::State& state = *body->_state;
    if (state.MoveTarget) {
      const Vec3 position = LerpUnclamped(state.MoveStart.Position, state.MoveTarget->Position, fraction);
      const Quat rotation = SlerpUnclamped(state.MoveStart.Rotation, state.MoveTarget->Rotation, fraction);
      state.Body->setWorldTransform(ToBullet(position + rotation * state.CenterOfMass, rotation));
    }
    if (state.Force != Vec3() || state.Torque != Vec3()) {
      state.Body->applyCentralForce(ToBullet(state.Force));
      state.Body->applyTorque(ToBullet(state.Torque));
    }
  }
}

void PhysicsInside::WritePoses() {
  for (Rigidbody* body : Pushed) {
    Rigidbody::State& state = *body->_state;
    state.Force = state.Torque = Vec3();
    state.Pushed = false;
  }
  Pushed.clear();
  // Every body above another comes before it, so a body's pose is final once its own turn is over: it is taken as
  // written there, while its object is still in the cache, where a second walk through every body fetched it again.
  for (Rigidbody* body : WriteOrder) {
    TakeStepped(*body);
    body->_state->Written = body->Self().WorldPose();
  }
}

void PhysicsInside::TakeStepped(Rigidbody& body) {
  Rigidbody::State& state = *body._state;
  const bool driven = std::exchange(state.MoveTarget, std::nullopt).has_value();
  if (!state.Body->isActive() && !state.Body->isKinematicObject()) return;
  const btTransform& transform = state.Body->getWorldTransform();
  const Quat rotation = Normalized(FromBullet(transform.getRotation()));
  const Pose stepped{FromBullet(transform.getOrigin()) - rotation * state.CenterOfMass, rotation};
  // A kinematic body that nothing drove this step rides on what carries it: a parent the step moved (a body it is
  // perched on) takes it along, and the next sync places it there.
  if (state.Body->isKinematicObject() && !driven && !Rigidbody::State::Stands(body.Self(), stepped)) {
    state.NeedsPose = true;
    MarkChanged(body);
    return;
  }
  state.True = stepped;
  WriteStepped(body, state.True.Position, state.True.Rotation);
  state.ShowsInterpolated = false;
}

void PhysicsInside::WriteStepped(Rigidbody& body, Vec3 position, Quat rotation) {
  WritingPoses = true;
  body.Self().SetPositionAndRotation(position, rotation);
  WritingPoses = false;
}

}  // namespace engine
