/*
 * Keeps a body's settings in plain fields and hands them to a Bullet body that exists only while
 * the component is enabled. EnableStep makes the state and DisableStep drops it, so with no state
 * a setter just stores its value, for ApplySettings to hand over on enabling. Most settings reach
 * Bullet at once through ApplySettings, but mass and centre of mass also shape the inertia, so
 * they queue the body for the next sync. Steady forces and kinematic moves gather in the state,
 * while impulses and velocities go straight to Bullet.
 */
#include "engine/physics/rigidbody.h"

#include "engine/content/fields.h"
#include "engine/physics/bullet_world.h"

namespace engine {
namespace {

// The sweep that stops a continuous body in front of a thin wall; it must fit inside the body's shape.
constexpr float kContinuousMotion = 0.05f;
constexpr float kLargestSweptRadius = 0.02f;
// A body with no collider yet still needs some inertia.
constexpr float kBareRadius = 0.1f;

// Bullet's damping is the fraction of speed lost in a second, so this leaves exactly e^-drag of
// it. A drag of 0 gives 0, and a drag of 1 gives about 0.63.
float DampingOf(float drag) { return 1 - std::exp(-drag); }

}  // namespace

REGISTER_TYPE(Rigidbody);

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::Describe(Fields& fields) {
  fields("mass", _mass);
  fields("drag", _drag);
  fields("angularDrag", _angularDrag);
  fields("kinematic", _isKinematic);
  fields("useGravity", _useGravity);
  fields("continuous", _continuous);
  fields("interpolate", _interpolate);
  fields("group", _group);
  fields("locks", _locks);
  fields("centerOfMass", _centerOfMass);
  fields("sleepLinear", _sleepLinear);
  fields("sleepAngular", _sleepAngular);
  fields.Check(_mass > 0, "a body's mass must be positive");
  fields.Check(_drag >= 0 && _angularDrag >= 0, "drag cannot be negative");
}

void Rigidbody::CreateStep() { WatchPose(); }

void Rigidbody::PoseChanged() {
  if (_state) Physics().MarkChanged(*this);
}

void Rigidbody::EnableStep() {
  _state = std::make_unique<State>();
  // Add fills in the state, so the state has to exist first.
  Physics().Add(*this);
}

void Rigidbody::DisableStep() {
  // Remove still reads the state to free joints, colliders and the Bullet body, so the state goes
  // last.
  Physics().Remove(*this);
  _state.reset();
}

void Rigidbody::AncestryChanged() {
  if (!_state) return;
  // Makes the next Assign give every collider its body anew and mark every body for rebuilding.
  Physics().Reparented = true;
  Physics().Restructure();
  Physics().EveryLayerMoves();
}

void Rigidbody::LayerChanged() {
  if (!_state) return;
  // Pairs already cached were judged by the old layer, so they are dropped to be judged again.
  Physics().ForgetPairs(_state->Body.get());
  Physics().EveryLayerMoves();
}

void Rigidbody::ApplySettings() {
  if (!_state || !_state->Body) return;
  btRigidBody& body = *_state->Body;
  const btVector3 inertia = body.getLocalInertia();
  if (_isKinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
    // A kinematic body must stay awake to push what it meets.
    body.setActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // The inertia comes from the state because a kinematic spell zeroes the body's own copy.
    body.setMassProps(_mass, _state->Inertia);
    // Bullet's plain setActivationState leaves DISABLE_DEACTIVATION in place, so only the forced
    // call lets the body sleep again.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
  }
  (void)inertia;
  // setMassProps changes the local inertia only; AddTorque reads the world one.
  body.updateInertiaTensor();
  // Without this flag Bullet would write the world's gravity over the body's own when the world's
  // is set.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(_useGravity ? ToBullet(SystemOf<PhysicsWorld>().Gravity()) : btVector3(0, 0, 0));
  body.setDamping(DampingOf(_drag), DampingOf(_angularDrag));
  const auto factor = [&](AxisLocks x, AxisLocks y, AxisLocks z) {
    // A locked axis gets 0 and a free one 1, so PositionY alone gives (1, 0, 1).
    return btVector3(HasAny(_locks, x) ? 0 : 1, HasAny(_locks, y) ? 0 : 1, HasAny(_locks, z) ? 0 : 1);
  };
  body.setLinearFactor(factor(AxisLocks::PositionX, AxisLocks::PositionY, AxisLocks::PositionZ));
  body.setAngularFactor(factor(AxisLocks::RotationX, AxisLocks::RotationY, AxisLocks::RotationZ));
  if (_continuous) {
    btVector3 low, high;
    _state->Compound->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = high - low;
    const float smallest = _state->Solids.empty() ? kBareRadius : size[size.minAxis()];
    body.setCcdMotionThreshold(kContinuousMotion);
    body.setCcdSweptSphereRadius(std::min(kLargestSweptRadius, 0.4f * smallest));
  } else {
    body.setCcdMotionThreshold(0);
  }
  body.setSleepingThresholds(_sleepLinear, _sleepAngular);
  // Group and kinematic state decide which pairs may touch, so cached pairs are let go.
  Physics().ForgetPairs(&body);
}

void Rigidbody::SetMass(float mass) {
  // This comes first because a NaN would slip past the comparison below.
  RefuseNonFinite(mass, "mass");
  if (mass <= 0) throw std::invalid_argument("a body's mass must be positive");
  _mass = mass;
  // The inertia follows the mass.
  if (_state) {
    _state->NeedsShape = true;
    Physics().MarkChanged(*this);
  }
}

void Rigidbody::SetDrag(float drag) {
  RefuseNonFinite(drag, "drag");
  _drag = std::max(drag, 0.0f);
  ApplySettings();
}

void Rigidbody::SetAngularDrag(float drag) {
  RefuseNonFinite(drag, "drag");
  _angularDrag = std::max(drag, 0.0f);
  ApplySettings();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (std::exchange(_isKinematic, kinematic) == kinematic) return;
  ApplySettings();
  if (_state && !kinematic) WakeUp();
}

void Rigidbody::SetUseGravity(bool use) {
  _useGravity = use;
  ApplySettings();
}

void Rigidbody::SetLocks(AxisLocks locks) {
  _locks = locks;
  ApplySettings();
}

void Rigidbody::SetContinuous(bool continuous) {
  _continuous = continuous;
  ApplySettings();
}

void Rigidbody::SetGroup(int group) {
  _group = group;
  ApplySettings();
}

Vec3 Rigidbody::CenterOfMass() const {
  // The state's value is the one in use, worked out or set; a newly set one shows here only after
  // the body is rebuilt.
  if (_state) return _state->CenterOfMass;
  return _centerOfMass.value_or(Vec3());
}

void Rigidbody::SetCenterOfMass(Vec3 local) {
  RefuseNonFinite(local, "centre of mass");
  _centerOfMass = local;
  if (_state) {
    _state->NeedsShape = true;
    Physics().MarkChanged(*this);
  }
}

void Rigidbody::ResetCenterOfMass() {
  _centerOfMass.reset();
  if (_state) {
    _state->NeedsShape = true;
    Physics().MarkChanged(*this);
  }
}

Vec3 Rigidbody::WorldCenterOfMass() const {
  // The true pose is the simulation's; the object's may lie between two steps when interpolated.
  if (_state) return _state->True.Position + _state->True.Rotation * _state->CenterOfMass;
  return Self().Position() + Self().Rotation() * CenterOfMass();
}

Vec3 Rigidbody::Velocity() const { return _state ? FromBullet(_state->Body->getLinearVelocity()) : Vec3(); }

void Rigidbody::SetVelocity(Vec3 velocity) {
  RefuseNonFinite(velocity, "velocity");
  if (!_state) return;
  // A locked axis holds against a velocity set outright too.
  _state->Body->setLinearVelocity(ToBullet(velocity) * _state->Body->getLinearFactor());
  WakeUp();
}

Vec3 Rigidbody::AngularVelocity() const { return _state ? FromBullet(_state->Body->getAngularVelocity()) : Vec3(); }

void Rigidbody::SetAngularVelocity(Vec3 radiansPerSecond) {
  RefuseNonFinite(radiansPerSecond, "angular velocity");
  if (!_state) return;
  _state->Body->setAngularVelocity(ToBullet(radiansPerSecond) * _state->Body->getAngularFactor());
  WakeUp();
}

Vec3 Rigidbody::PointVelocity(Vec3 point) const {
  RefuseNonFinite(point, "point");
  // Turning at (0, 2, 0), a point 1 m along x from the centre adds (0, 0, -2).
  return Velocity() + Cross(AngularVelocity(), point - WorldCenterOfMass());
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  RefuseNonFinite(force, "force");
  if (!_state || _isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      _state->Force += force;
      Physics().MarkPushed(*this);
      break;
    case ForceMode::Acceleration:
      // Multiplying by the mass cancels Bullet's division by it: 3 m/s² on 2 kg is stored as 6 N.
      _state->Force += force * _mass;
      Physics().MarkPushed(*this);
      break;
    case ForceMode::Impulse:
      _state->Body->applyCentralImpulse(ToBullet(force));
      break;
    case ForceMode::VelocityChange:
      _state->Body->applyCentralImpulse(ToBullet(force * _mass));
      break;
  }
  WakeUp();
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  RefuseNonFinite(torque, "torque");
  if (!_state || _isKinematic) return;
  btRigidBody& body = *_state->Body;
  const auto byInertia = [&](Vec3 change) {
    // A change of angular velocity, turned into the impulse that gives it.
    const btMatrix3x3& inverse = body.getInvInertiaTensorWorld();
    return FromBullet(inverse.inverse() * ToBullet(change));
  };
  switch (mode) {
    case ForceMode::Force:
      _state->Torque += torque;
      Physics().MarkPushed(*this);
      break;
    case ForceMode::Acceleration:
      _state->Torque += byInertia(torque);
      Physics().MarkPushed(*this);
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(ToBullet(torque));
      break;
    case ForceMode::VelocityChange:
      body.applyTorqueImpulse(ToBullet(byInertia(torque)));
      break;
  }
  WakeUp();
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 point, ForceMode mode) {
  // Checked before AddForce, so a bad point cannot leave the push applied without its turn.
  RefuseNonFinite(point, "point");
  AddForce(force, mode);
  AddTorque(Cross(point - WorldCenterOfMass(), force), mode);
}

void Rigidbody::MovePosition(Vec3 position) {
  RefuseNonFinite(position, "position");
  if (!_state || !_isKinematic) {
    Self().SetPosition(position);
    return;
  }
  // Only the first move since the last target was cleared records the start. Starting the target
  // from the true pose lets MovePosition and MoveRotation come in either order without undoing
  // each other.
  if (!_state->MoveTarget) _state->MoveTarget = _state->MoveStart = _state->True;
  _state->MoveTarget->Position = position;
  Physics().MarkPushed(*this);
}

void Rigidbody::MoveRotation(Quat rotation) {
  if (!IsFinite(rotation)) throw std::invalid_argument("refused a non-finite rotation");
  if (!_state || !_isKinematic) {
    Self().SetRotation(rotation);
    return;
  }
  if (!_state->MoveTarget) _state->MoveTarget = _state->MoveStart = _state->True;
  _state->MoveTarget->Rotation = Normalized(rotation);
  Physics().MarkPushed(*this);
}

void Rigidbody::SetSleepThresholds(float linear, float angular) {
  RefuseNonFinite(linear, "threshold");
  RefuseNonFinite(angular, "threshold");
  _sleepLinear = linear;
  _sleepAngular = angular;
  ApplySettings();
}

bool Rigidbody::IsSleeping() const { return _state && !_state->Body->isActive(); }

void Rigidbody::Sleep() {
  // A kinematic body is left out, as it has to stay awake.
  if (_state && !_isKinematic) _state->Body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  // Also restarts Bullet's count of how long the body has been still.
  if (_state) _state->Body->activate(true);
}

}  // namespace engine
