// The pins and muscles: how the physical copy is made to follow its target, solver step by solver step.

#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/prop_slot.h"
#include "engine/ragdoll/puppet_inside.h"

namespace engine {
namespace {

// How hard pins pull: a share of the error each solver step, the error's gain, and caps on the change in m/s² (at
// scale 1) and rad/s².
constexpr float kPinShare = 0.5f;
constexpr float kPinGain = 15;
constexpr float kPinLinearCap = 60;
constexpr float kPinAngularCap = 300;
// The joints' gain toward their angles, and the least motor force left when limp: joint friction.
constexpr float kMuscleGain = 20;
constexpr float kLimpFriction = 0.02f;
// A body's inertia is kept at least that of its mass at this radius (at scale 1), and twice its shape's: light
// hands and feet shake otherwise.
constexpr float kInertiaRadius = 0.12f;
constexpr float kInertiaFactor = 2;
// Targets are carried on by their velocities for no longer than this.
constexpr float kLongestExtrapolation = 0.1f;
// Muscle weight while unpinned.
constexpr float kLimpMuscle = 0.2f;
constexpr float kRampSeconds = 0.1f;
constexpr float kDeathFadeSeconds = 0.5f;

// Asks for what driving a muscle reads of Bullet's body and joint. A crowd's bodies and joints lie far apart, and
// the solver step between two drives has pushed them out of the cache: asked for while the muscle before is driven,
// they come while it is, where reading them as each muscle came waited on every one in turn.
void AskAhead(const Muscle& muscle) {
  if (const Rigidbody* body = muscle.Body.Get(); body && body->Native()) {
    const btRigidBody& native = *body->Native();
    __builtin_prefetch(&native.getWorldTransform());
    __builtin_prefetch(&native.getLinearVelocity());
    __builtin_prefetch(&native.getAngularVelocity());
  }
  if (const ConfigurableJoint* joint = muscle.Joint.Get(); joint && joint->Native()) {
    btGeneric6DofSpring2Constraint& native = *joint->Native();
    __builtin_prefetch(&native.getFrameOffsetA());
    for (int axis = 0; axis < 3; ++axis) __builtin_prefetch(native.getRotationalLimitMotor(axis));
  }
}

Quat Advance(Quat rotation, Vec3 angular, float seconds) {
  const float angle = Length(angular) * seconds;
  if (angle < 1e-7f) return rotation;
  return Normalized(glm::angleAxis(angle, angular / Length(angular)) * rotation);
}

float Wrapped(float radians) {
  while (radians > kPi) radians -= 2 * kPi;
  while (radians < -kPi) radians += 2 * kPi;
  return radians;
}

}  // namespace

btVector3 JointAngles(Quat frameA, Quat frameB) {
  // Bullet reads the matrix by columns here.
  const btMatrix3x3 m(ToBullet(Inverse(frameA) * frameB));
  return {std::atan2(-m[2][1], m[2][2]), std::asin(Clamp(m[2][0], -1, 1)), std::atan2(-m[1][0], m[0][0])};
}

Vec3 TurnBetween(Quat from, Quat to) {
  Quat turn = Normalized(to * Inverse(from));
  if (turn.w < 0) turn = -turn;
  const float half = std::acos(Clamp(turn.w, -1, 1));
  const float s = std::sin(half);
  if (s < 1e-6f) return {};
  return Vec3(turn.x, turn.y, turn.z) * (2 * half / s);
}

Pose Relative(const Pose& parent, const Pose& child) {
  const Quat back = Inverse(parent.Rotation);
  return {SafeDivide(back * (child.Position - parent.Position), parent.Scale), back * child.Rotation,
          SafeDivide(child.Scale, parent.Scale)};
}

Pose Puppet::TargetPoseOf(int index) const {
  const Muscle& muscle = _muscles[index];
  const Drive& drive = _inside->Drives[index];
  const Pose animated = muscle.Target->WorldPose() * drive.Offset;
  if (_state.Value() != PuppetState::GetUp) return animated;
  const float t = SmoothStep(_inside->Rising);
  return {Lerp(drive.Fallen.Position, animated.Position, t), Slerp(drive.Fallen.Rotation, animated.Rotation, t),
          animated.Scale};
}

void Puppet::ReadTarget() {
  Inside& inside = *_inside;
  const float dt = Time().Delta();
  const bool rates = inside.ReadOnce && dt > 0;
  for (const Muscle& muscle : _muscles) {
    Drive& drive = inside.Drives[muscle.Index];
    const Pose pose = TargetPoseOf(muscle.Index);
    const Vec3 center = pose.Position + pose.Rotation * muscle.Body->CenterOfMass();
    drive.Velocity = rates ? (center - drive.Center) / dt : Vec3();
    drive.Angular = rates ? TurnBetween(drive.Rotation, pose.Rotation) / dt : Vec3();
    drive.Center = center;
    drive.Rotation = pose.Rotation;
  }
  for (const Muscle& muscle : _muscles) {
    Drive& drive = inside.Drives[muscle.Index];
    const btGeneric6DofSpring2Constraint* joint = muscle.Joint ? muscle.Joint->Native() : nullptr;
    if (!joint) continue;
    const Drive& parent = inside.Drives[muscle.Parent];
    const Quat frameA = drive.Rotation * FromBullet(joint->getFrameOffsetA().getRotation());
    const Quat frameB = parent.Rotation * FromBullet(joint->getFrameOffsetB().getRotation());
    const btVector3 angles = JointAngles(frameA, frameB);
    for (int axis = 0; axis < 3; ++axis) {
      drive.AngleRates[axis] = rates && drive.HasAngles ? Wrapped(angles[axis] - drive.Angles[axis]) / dt : 0;
    }
    drive.Angles = angles;
    drive.HasAngles = true;
  }
  inside.ReadOnce = true;
  inside.SinceRead = 0;
}

bool Puppet::FollowsTarget() const { return _alive || _inside->Dead < kDeathFadeSeconds; }

bool Puppet::IsPinned() const { return _alive && _state.Value() != PuppetState::Unpinned; }

void Puppet::DriveBodies(float h) {
  Inside& inside = *_inside;
  // A corpse put to sleep has nothing to drive until a touch wakes it, and Bullet wakes its joined bodies together.
  if (!_alive && _muscles[0].Body->IsSleeping()) return;
  const float ahead = std::min(inside.SinceRead + h, kLongestExtrapolation);
  inside.SinceRead += h;
  const Vec3 gravity = SystemOf<PhysicsWorld>().Gravity();

  float pinState = 0;
  float muscleState = kLimpMuscle;
  if (!_alive) {
    muscleState = inside.MuscleAtDeath * std::max(0.0f, 1 - inside.Dead / kDeathFadeSeconds);
  } else if (_state.Value() == PuppetState::Puppet) {
    pinState = muscleState = 1;
  } else if (_state.Value() == PuppetState::GetUp) {
    pinState = std::min(1.0f, inside.Rising / kRampSeconds);
    muscleState = Lerp(kLimpMuscle, 1, pinState);
  }

  for (size_t i = 0; i < _muscles.size(); ++i) {
    if (i + 1 < _muscles.size()) AskAhead(_muscles[i + 1]);
    Muscle& muscle = _muscles[i];
    btRigidBody* body = muscle.Body->Native();
    Drive& drive = inside.Drives[muscle.Index];
    drive.Pinned = 0;
    if (!body || body->isStaticOrKinematicObject()) continue;
    if (!(body->getLocalInertia() - drive.Inertia).fuzzyZero()) {
      const float mass = muscle.Body->Mass();
      const float radius = kInertiaRadius * _size;
      const float least = mass * radius * radius;
      const btVector3 shape = body->getLocalInertia();
      drive.Inertia =
          btVector3(std::max(kInertiaFactor * shape.x(), least), std::max(kInertiaFactor * shape.y(), least),
                    std::max(kInertiaFactor * shape.z(), least));
      body->setMassProps(mass, drive.Inertia);
      body->updateInertiaTensor();
      body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    }
    if (_alive) body->activate(true);

    float boost = 0;
    for (const ActiveBoost& active : inside.Boosts) {
      const auto& groups = active.Boost.Groups;
      if (groups.empty() || std::find(groups.begin(), groups.end(), muscle.Group) != groups.end()) {
        boost += active.Boost.Strength * active.Left / active.Boost.Seconds;
      }
    }
    const bool limp = muscle.Severed || muscle.Unpinned;
    const float pin = limp ? 0 : _pinWeight * muscle.PinWeight * (1 - muscle.Loose) * pinState;
    const float w = pin * pin;
    drive.Pinned = w;
    if (w > 0) {
      const Vec3 center = drive.Center + drive.Velocity * ahead;
      const Quat rotation = Advance(drive.Rotation, drive.Angular, ahead);
      const Vec3 v = FromBullet(body->getLinearVelocity());
      const Vec3 error = center - FromBullet(body->getCenterOfMassPosition());
      const Vec3 pull =
          ClampLength(kPinShare * w * (drive.Velocity + kPinGain * error - v), kPinLinearCap * w * h * _size);
      body->setLinearVelocity(ToBullet(v + pull - w * gravity * h));
      const Vec3 omega = FromBullet(body->getAngularVelocity());
      const Vec3 turn = TurnBetween(FromBullet(body->getOrientation()), rotation);
      const Vec3 spin = ClampLength(kPinShare * w * (drive.Angular + kPinGain * turn - omega), kPinAngularCap * w * h);
      body->setAngularVelocity(ToBullet(omega + spin));
    }

    btGeneric6DofSpring2Constraint* joint = muscle.Joint ? muscle.Joint->Native() : nullptr;
    if (!joint || !drive.HasAngles) continue;
    const float m = limp ? 0 : _muscleWeight * muscle.MuscleWeight * muscleState * (1 + boost);
    const float force = muscle.Torque * std::max(m * m, kLimpFriction);
    joint->calculateTransforms();
    for (int axis = 0; axis < 3; ++axis) {
      const float wanted = drive.Angles[axis] + drive.AngleRates[axis] * ahead;
      const float error = Wrapped(wanted - joint->getAngle(axis));
      joint->enableMotor(3 + axis, true);
      joint->setTargetVelocity(3 + axis, m * (drive.AngleRates[axis] + kMuscleGain * error));
      joint->setMaxMotorForce(3 + axis, force);
    }
  }
  CarryProps();
}

void Puppet::CarryProps() {
  for (const Ref<PropSlot>& slot : _propSlots) {
    const Ref<PuppetProp> prop = slot ? slot->ActiveProp() : nullptr;
    const Ref<Rigidbody> held = prop ? prop->Body() : nullptr;
    btRigidBody* body = held ? held->Native() : nullptr;
    // An empty hand has nothing to turn: the search for its body is left for a hand that holds something.
    if (!body) continue;
    const Ref<Rigidbody> hand = slot->Self().GetInParents<Rigidbody>();
    const int muscle = hand ? MuscleIndexOf(*hand) : -1;
    if (!hand || !hand->Native() || muscle < 0) continue;
    const float w = _inside->Drives[muscle].Pinned;
    if (w <= 0) continue;
    // A prop with many times the hand's inertia soaks up the pin's turn through the joint, and the hand swings it
    // past its aim and back: it turns with the hand as the pin left it. Its travel the joint carries well enough.
    const Vec3 spin = FromBullet(body->getAngularVelocity());
    body->setAngularVelocity(ToBullet(Lerp(spin, FromBullet(hand->Native()->getAngularVelocity()), w)));
    body->activate(true);
  }
}

}  // namespace engine
