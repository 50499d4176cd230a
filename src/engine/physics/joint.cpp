/*
 * Turns joint components into Bullet six-axis spring constraints and keeps the two in step.
 * Enabling a joint only lists it; MakeJoint later builds the constraint from the poses of that
 * moment, and until then setters just store their values. Setters that affect the frames, the
 * bodies or their collision take the joint out and list it again, while limits, motors, springs
 * and drives go through Reconfigure, which edits the live constraint. ReadJoints copies the
 * solver's forces back and takes broken joints out, leaving their signal to be fired from
 * BrokenJoints in Deliver.
 */
#include "engine/physics/joint.h"

#include "engine/content/fields.h"
#include "engine/physics/bullet_world.h"

namespace engine {
namespace {

// Bullet's default lets a limit give by a fifth each step; piles of limbs then gape.
constexpr float kStopErp = 0.6f;

// Builds a right-handed frame whose x is the axis. The secondary axis need not be perpendicular:
// for x = (1,0,0), both (0,1,0) and (1,1,0) give z = (0,0,1) and y = (0,1,0). A zero axis falls
// back to kRight, and a secondary axis parallel to x, whose cross product vanishes, is replaced by
// some perpendicular.
Quat FrameRotation(Vec3 axis, Vec3 secondary) {
  const Vec3 x = Normalized(axis) == Vec3() ? kRight : Normalized(axis);
  Vec3 z = Normalized(Cross(x, secondary));
  if (z == Vec3()) z = Normalized(Cross(x, Perpendicular(x)));
  const Vec3 y = Cross(z, x);
  return Normalized(glm::quat_cast(glm::mat3(x, y, z)));
}

// Bullet reads a lower limit above the upper one as no limit at all, and equal limits as a locked
// axis.
void Free(btGeneric6DofSpring2Constraint& constraint, int axis) { constraint.setLimit(axis, 1, -1); }
void Lock(btGeneric6DofSpring2Constraint& constraint, int axis) { constraint.setLimit(axis, 0, 0); }

// The angles Bullet measures for the connected body seen from the joint's own, x, then y, then z.
btVector3 BulletAngles(Quat rotation) {
  // The result is in radians. A turn of 30 degrees about x has m[1][2] = -0.5 and m[2][2] = 0.87,
  // so the first angle is +0.52. The clamp keeps rounding just past 1 from making asin return NaN.
  const btMatrix3x3 m(ToBullet(rotation));
  return {std::atan2(-m[1][2], m[2][2]), std::asin(Clamp(m[0][2], -1, 1)), std::atan2(-m[0][1], m[0][0])};
}

}  // namespace

REGISTER_TYPE(FixedJoint);
REGISTER_TYPE(HingeJoint);
REGISTER_TYPE(ConfigurableJoint);

Joint::Joint() = default;
// Defined here because the unique_ptr to State can only be destroyed where State is a complete
// type.
Joint::~Joint() = default;

void Joint::Describe(Fields& fields) {
  fields("connectedBody", _connectedBody);
  fields("anchor", _anchor);
  fields("axis", _axis);
  fields("secondaryAxis", _secondaryAxis);
  fields("connectedAnchor", _connectedAnchor);
  fields("enableCollision", _enableCollision);
  fields("breakForce", _breakForce);
  fields("breakTorque", _breakTorque);
  fields.Check(_breakForce > 0 && _breakTorque > 0, "a joint's breaking force and torque must be positive");
}

// The state must exist before the joint is listed, since MakeJoint and Remove dereference it
// unchecked.
void Joint::EnableStep() {
  _state = std::make_unique<State>();
  Physics().Add(*this);
}

// Remove comes first: it reads the state, and the constraint must leave the Bullet world before
// the state that owns it is freed.
void Joint::DisableStep() {
  Physics().Remove(*this);
  _state.reset();
}

// An explicit anchor wins, then the one recorded when the constraint was made; with neither, it is
// worked out from the present poses and so moves with the object.
Vec3 Joint::ConnectedAnchor() const {
  if (_connectedAnchor) return *_connectedAnchor;
  if (_state && _state->Constraint) return _state->Connected;
  const Vec3 world = Self().ToWorld(_anchor);
  return _connectedBody ? _connectedBody->Self().ToLocal(world) : world;
}

// The constraint holds references to its bodies, so a new body needs a new constraint. The rebuild
// takes the poses of that moment as the new rest pose, as it does in the other setters that remove
// and add. While the joint is disabled there is no state, and the value is only stored.
void Joint::SetConnectedBody(Ref<Rigidbody> body) {
  _connectedBody = body;
  if (_state) Physics().Remove(*this), Physics().Add(*this);
}

void Joint::SetConnectedAnchor(Vec3 anchor) {
  RefuseNonFinite(anchor, "anchor");
  _connectedAnchor = anchor;
  if (_state) Physics().Remove(*this), Physics().Add(*this);
}

void Joint::SetAnchor(Vec3 anchor) {
  RefuseNonFinite(anchor, "anchor");
  _anchor = anchor;
  if (_state) Physics().Remove(*this), Physics().Add(*this);
}

void Joint::SetAxes(Vec3 axis, Vec3 secondaryAxis) {
  RefuseNonFinite(axis, "axis"), RefuseNonFinite(secondaryAxis, "axis");
  _axis = axis;
  _secondaryAxis = secondaryAxis;
  if (_state) Physics().Remove(*this), Physics().Add(*this);
}

// Bullet takes this choice only when a constraint is added to the world, so changing it means
// adding the joint anew.
void Joint::SetEnableCollision(bool enable) {
  _enableCollision = enable;
  if (_state) Physics().Remove(*this), Physics().Add(*this);
}

void Joint::SetBreakForce(float force) {
  // NaN needs its own test because it compares false with everything. Infinity passes, which is
  // how a joint is made unbreakable again.
  if (std::isnan(force) || force <= 0) throw std::invalid_argument("a breaking force must be positive");
  _breakForce = force;
  ApplyFeedback();
}

void Joint::SetBreakTorque(float torque) {
  if (std::isnan(torque) || torque <= 0) throw std::invalid_argument("a breaking torque must be positive");
  _breakTorque = torque;
  ApplyFeedback();
}

void Joint::SetReportsForce(bool reports) {
  _reportsForce = reports;
  ApplyFeedback();
}

void Joint::ApplyFeedback() {
  btGeneric6DofSpring2Constraint* constraint = Native();
  if (!constraint) return;
  const bool reports = ReportsForce();
  // Nothing to do when the count is already as wanted; going on would wipe the current readings.
  if ((constraint->getJointFeedback() != nullptr) == reports) return;
  _state->Feedback = btJointFeedback();
  constraint->setJointFeedback(reports ? &_state->Feedback : nullptr);
  constraint->enableFeedback(reports);
  if (!reports) _force = _torque = Vec3();
}

// Changes the constraint without touching its frames, so the rest pose survives. Both bodies are
// woken because the solver skips sleeping ones, and a new motor or target would otherwise have no
// effect until something disturbed them.
void Joint::Reconfigure() {
  if (btGeneric6DofSpring2Constraint* constraint = Native()) {
    Configure(*constraint);
    constraint->getRigidBodyA().activate(true);
    constraint->getRigidBodyB().activate(true);
  }
}

void PhysicsInside::Add(Joint& joint) {
  Joints.push_back(&joint);
  JointsPending = true;
}

// Works at any stage: a joint never built, or already broken, has no constraint and is only struck
// off the list.
void PhysicsInside::Remove(Joint& joint) {
  if (joint._state->Constraint) World.removeConstraint(joint._state->Constraint.get());
  joint._state->Constraint.reset();
  joint._native = nullptr;
  std::erase(Joints, &joint);
}

void PhysicsInside::MakeJoint(Joint& joint) {
  Joint::State& state = *joint._state;
  const Ref<Rigidbody> own = joint.Self().Get<Rigidbody>();
  // Without an enabled body that has its shape, the joint stays listed but gets no constraint.
  if (!own || !own->_state || own->_state->NeedsShape) return;
  Rigidbody* other = nullptr;
  // Generation zero means no body was connected, which ties the joint to the world.
  if (joint._connectedBody.Id().Generation != 0) {
    // A connected body that has gone leaves the joint with nothing to hold.
    if (!joint._connectedBody || !joint._connectedBody->_state) return;
    other = joint._connectedBody.Get();
  }
  const Vec3 anchor = joint.Self().ToWorld(joint._anchor);
  const Quat rotation = joint.Self().Rotation() * FrameRotation(joint._axis, joint._secondaryAxis);
  const Vec3 connected = !joint._connectedAnchor ? anchor
                         : other                 ? other->Self().ToWorld(*joint._connectedAnchor)
                                                 : *joint._connectedAnchor;
  btRigidBody& bodyA = *own->_state->Body;
  btRigidBody& bodyB = other ? *other->_state->Body : btTypedConstraint::getFixedBody();
  // Each frame is expressed in its body's own transform. With unrotated bodies at x = 2 and x = 5
  // and a shared anchor at x = 3, the origins are 1 and -2. Both frames get the same world
  // rotation, so the angles start at zero.
  const btTransform frameA = bodyA.getWorldTransform().inverse() * ToBullet(anchor, rotation);
  const btTransform frameB =
      other ? bodyB.getWorldTransform().inverse() * ToBullet(connected, rotation) : ToBullet(connected, rotation);
  state.Constraint = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, bodyB, frameA, frameB);
  // Set before ApplyFeedback below, which finds the constraint through Native and would otherwise
  // do nothing.
  joint._native = state.Constraint.get();
  for (int axis = 0; axis < 6; ++axis) state.Constraint->setParam(BT_CONSTRAINT_STOP_ERP, kStopErp, axis);
  state.Own = own.Get();
  state.Other = other;
  // Kept in the other body's space, so that ConnectedAnchor stays right as the bodies move.
  state.Connected = other ? other->Self().ToLocal(connected) : connected;
  joint.Configure(*state.Constraint);
  joint.ApplyFeedback();
  // The second argument disables collision between the linked bodies, hence the negation.
  World.addConstraint(state.Constraint.get(), !joint._enableCollision);
}

void PhysicsInside::ReadJoints() {
  // A broken joint's component is only doomed here and leaves the list later, so the list is walked as it is, not
  // copied every step.
  for (Joint* joint : Joints) {
    if (!joint->ReportsForce()) continue;
    Joint::State& state = *joint->_state;
    if (!state.Constraint) continue;
    joint->_force = FromBullet(state.Feedback.m_appliedForceBodyA);
    joint->_torque = FromBullet(state.Feedback.m_appliedTorqueBodyA);
    const float force = Length(joint->_force);
    // A joint breaks only past its limit: at a break force of 100, exactly 100 still holds.
    if (force <= joint->_breakForce && Length(joint->_torque) <= joint->_breakTorque) continue;
    World.removeConstraint(state.Constraint.get());
    state.Constraint.reset();
    joint->_native = nullptr;
    joint->_broken = true;
    // Carries the force even when it was the torque that broke the joint.
    BrokenJoints.emplace_back(joint, force);
    joint->Self().Remove(*joint);
  }
}

void FixedJoint::Configure(btGeneric6DofSpring2Constraint& constraint) const {
  for (int axis = 0; axis < 6; ++axis) Lock(constraint, axis);
}

void HingeLimits::Describe(Fields& fields) {
  fields("min", Min);
  fields("max", Max);
  fields.Check(Min <= Max, "a hinge's least angle cannot pass its greatest");
}

void HingeMotor::Describe(Fields& fields) {
  fields("velocity", Velocity);
  fields("force", Force);
}

void HingeSpring::Describe(Fields& fields) {
  fields("stiffness", Stiffness);
  fields("damper", Damper);
  fields("target", Target);
}

void HingeJoint::Describe(Fields& fields) {
  Joint::Describe(fields);
  fields("limits", _limits);
  fields("motor", _motor);
  fields("spring", _spring);
}

float HingeJoint::Angle() const {
  btGeneric6DofSpring2Constraint* constraint = Native();
  if (!constraint) return 0;
  // Bullet caches its angles, so they are refreshed from the bodies' present poses before being
  // read.
  constraint->calculateTransforms();
  return -Degrees(constraint->getAngle(0));
}

void HingeJoint::SetLimits(std::optional<HingeLimits> limits) {
  _limits = limits;
  Reconfigure();
}

void HingeJoint::SetMotor(std::optional<HingeMotor> motor) {
  _motor = motor;
  Reconfigure();
}

void HingeJoint::SetSpring(std::optional<HingeSpring> spring) {
  _spring = spring;
  Reconfigure();
}

void HingeJoint::Configure(btGeneric6DofSpring2Constraint& constraint) const {
  for (const int axis : {0, 1, 2, 4, 5}) Lock(constraint, axis);
  // Bullet measures the connected body from the own one, so the signs flip.
  if (_limits) {
    // Negating swaps the ends: limits of -10 to 45 degrees become -45 to 10. Left unswapped, the
    // lower would exceed the upper and the hinge would turn freely.
    constraint.setLimit(3, -Radians(_limits->Max), -Radians(_limits->Min));
  } else {
    Free(constraint, 3);
  }
  // Set even when there is no motor, because Reconfigure reuses a constraint on which an earlier
  // one may still be running. The spring below is switched the same way.
  constraint.enableMotor(3, _motor.has_value());
  if (_motor) {
    constraint.setTargetVelocity(3, -Radians(_motor->Velocity));
    constraint.setMaxMotorForce(3, _motor->Force);
  }
  constraint.enableSpring(3, _spring.has_value());
  if (_spring) {
    constraint.setStiffness(3, _spring->Stiffness);
    constraint.setDamping(3, _spring->Damper);
    constraint.setEquilibriumPoint(3, -Radians(_spring->Target));
  }
}

void JointDrive::Describe(Fields& fields) {
  fields("stiffness", Stiffness);
  fields("damper", Damper);
}

void ConfigurableJoint::Describe(Fields& fields) {
  Joint::Describe(fields);
  std::array<std::pair<const char*, int>, 6> names{{{"xMotion", 0},
                                                    {"yMotion", 1},
                                                    {"zMotion", 2},
                                                    {"angularXMotion", 3},
                                                    {"angularYMotion", 4},
                                                    {"angularZMotion", 5}}};
  for (const auto& [name, axis] : names) fields(name, _motion[axis]);
  fields("linearLimit", _linearLimit);
  fields("lowAngularXLimit", _lowAngularX);
  fields("highAngularXLimit", _highAngularX);
  fields("angularYLimit", _angularY);
  fields("angularZLimit", _angularZ);
  fields("targetRotation", _targetRotation);
  fields("angularDrive", _drive);
  fields("linearDrive", _linearDrive);
}

void ConfigurableJoint::SetMotion(int axis, JointMotion motion) {
  // An axis outside 0 to 5 throws here, before anything changes.
  _motion.at(axis) = motion;
  Reconfigure();
}

void ConfigurableJoint::SetLinearLimit(float distance) {
  RefuseNonFinite(distance, "limit");
  _linearLimit = std::abs(distance);
  Reconfigure();
}

void ConfigurableJoint::SetAngularLimits(float lowX, float highX, float y, float z) {
  RefuseNonFinite(Vec3(lowX, highX, y), "limit"), RefuseNonFinite(z, "limit");
  _lowAngularX = lowX, _highAngularX = highX, _angularY = std::abs(y), _angularZ = std::abs(z);
  Reconfigure();
}

void ConfigurableJoint::SetTargetRotation(Quat rotation) {
  if (!IsFinite(rotation)) throw std::invalid_argument("refused a non-finite target rotation");
  _targetRotation = Normalized(rotation);
  Reconfigure();
}

void ConfigurableJoint::SetAngularDrive(JointDrive drive) {
  RefuseNonFinite(Vec3(drive.Stiffness, drive.Damper, 0), "drive");
  _drive = drive;
  Reconfigure();
}

void ConfigurableJoint::SetLinearDrive(JointDrive drive) {
  RefuseNonFinite(Vec3(drive.Stiffness, drive.Damper, 0), "drive");
  _linearDrive = drive;
  Reconfigure();
}

void ConfigurableJoint::Configure(btGeneric6DofSpring2Constraint& constraint) const {
  // In the order of Bullet's axes, metres first and then radians. Only angular x needs its ends
  // swapped as well as negated: -20 to 70 degrees becomes -70 to 20. The other ranges are
  // symmetric.
  const std::array<std::pair<float, float>, 6> limits{{{-_linearLimit, _linearLimit},
                                                       {-_linearLimit, _linearLimit},
                                                       {-_linearLimit, _linearLimit},
                                                       {-Radians(_highAngularX), -Radians(_lowAngularX)},
                                                       {-Radians(_angularY), Radians(_angularY)},
                                                       {-Radians(_angularZ), Radians(_angularZ)}}};
  for (int axis = 0; axis < 6; ++axis) {
    switch (_motion[axis]) {
      case JointMotion::Locked:
        Lock(constraint, axis);
        break;
      case JointMotion::Limited:
        constraint.setLimit(axis, limits[axis].first, limits[axis].second);
        break;
      case JointMotion::Free:
        Free(constraint, axis);
        break;
    }
  }
  // Either value is enough: a damper alone slows turning without pulling.
  const bool driven = _drive.Stiffness > 0 || _drive.Damper > 0;
  const btVector3 target = BulletAngles(_targetRotation);
  for (int i = 0; i < 3; ++i) {
    constraint.enableSpring(3 + i, driven);
    if (!driven) continue;
    constraint.setStiffness(3 + i, _drive.Stiffness);
    constraint.setDamping(3 + i, _drive.Damper);
    constraint.setEquilibriumPoint(3 + i, target[i]);
  }
  const bool elastic = _linearDrive.Stiffness > 0 || _linearDrive.Damper > 0;
  for (int axis = 0; axis < 3; ++axis) {
    // A locked axis gets no spring, since its limits already hold it.
    const bool pulled = elastic && _motion[axis] != JointMotion::Locked;
    constraint.enableSpring(axis, pulled);
    if (!pulled) continue;
    constraint.setStiffness(axis, _linearDrive.Stiffness);
    constraint.setDamping(axis, _linearDrive.Damper);
    // Zero is where the origins of the two frames meet.
    constraint.setEquilibriumPoint(axis, 0);
  }
}

}  // namespace engine
