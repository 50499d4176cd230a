#pragma once

#include <limits>
#include <memory>

#include "engine/reactive/signal.h"
#include "engine/scene/component.h"

class btGeneric6DofSpring2Constraint;

namespace engine {

struct PhysicsInside;

class Rigidbody;

// Ties the Rigidbody on its object to another body, or to the world when none is connected. The joint's frame sits
// at `anchor` (object space), its x along `axis` and y along `secondaryAxis`; the pose at the time it is made is the
// rest pose. Destroying either body removes the joint first. Forces are in N, torques in Nm, angles in degrees.
class Joint : public Component {
 public:
  static constexpr float kUnbreakable = std::numeric_limits<float>::infinity();

  Ref<Rigidbody> ConnectedBody() const { return _connectedBody; }
  void SetConnectedBody(Ref<Rigidbody> body);
  Vec3 Anchor() const { return _anchor; }
  // The anchor on the connected body, in its object's space, or in the world without one. Unless it is given, it
  // is wherever `anchor` lay when the joint was made (or, before that, lies now).
  Vec3 ConnectedAnchor() const;
  void SetConnectedAnchor(Vec3 anchor);
  void SetAnchor(Vec3 anchor);
  void SetAxes(Vec3 axis, Vec3 secondaryAxis);
  // Whether the two bodies still touch each other.
  bool EnablesCollision() const { return _enableCollision; }
  void SetEnableCollision(bool enable);
  // Past either, the joint breaks: it fires Broken and removes itself.
  void SetBreakForce(float force);
  void SetBreakTorque(float torque);
  float BreakForce() const { return _breakForce; }
  float BreakTorque() const { return _breakTorque; }

  // What the joint applied to its own body in the last solver step.
  Vec3 CurrentForce() const { return _force; }
  Vec3 CurrentTorque() const { return _torque; }
  // Whether the joint keeps count of those, as it does unless told otherwise: Bullet then adds up every row of it
  // in every solver step, which a crowd's limbs, whose forces nobody reads, need not pay for. One that does not
  // reads zero for both, unless it can break, which it must measure.
  void SetReportsForce(bool reports);
  bool ReportsForce() const { return _reportsForce || _breakForce != kUnbreakable || _breakTorque != kUnbreakable; }
  bool IsBroken() const { return _broken; }
  // With the force that broke it.
  const Signal<float>& Broken() const { return _brokenSignal; }

  // Bullet's constraint, for engine/ragdoll; null while the joint is not in the world. Its axes 0..2 are linear,
  // 3..5 angular, in the joint's frame.
  btGeneric6DofSpring2Constraint* Native() const { return _native; }

  void Describe(Fields& fields) override;
  void EnableStep() override;
  void DisableStep() override;

 protected:
  Joint();
  ~Joint() override;
  // Sets up the limits, motors and springs of a fresh constraint.
  virtual void Configure(btGeneric6DofSpring2Constraint& constraint) const = 0;
  // Applies changed settings to the constraint in place.
  void Reconfigure();
  // Hands Bullet the joint's count of its forces, or takes it away.
  void ApplyFeedback();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsInside;
  struct State;

  Ref<Rigidbody> _connectedBody;
  Vec3 _anchor;
  Vec3 _axis{1, 0, 0};
  Vec3 _secondaryAxis{0, 1, 0};
  std::optional<Vec3> _connectedAnchor;
  bool _enableCollision = false;
  float _breakForce = kUnbreakable;
  float _breakTorque = kUnbreakable;
  bool _reportsForce = true;
  Vec3 _force;
  Vec3 _torque;
  bool _broken = false;
  Signal<float> _brokenSignal;
  std::unique_ptr<State> _state;
  // The state's constraint, kept here too so that a puppet's muscles reach it without going through the state.
  btGeneric6DofSpring2Constraint* _native = nullptr;
};

// Holds the two bodies as they were.
class FixedJoint final : public Joint {
 protected:
  void Configure(btGeneric6DofSpring2Constraint& constraint) const override;
};

struct HingeLimits {
  float Min = -180, Max = 180;
  void Describe(Fields& fields);
};

// Turns at `velocity` (degrees a second) with at most `force` of torque.
struct HingeMotor {
  float Velocity = 0, Force = 0;
  void Describe(Fields& fields);
};

// Pulls toward `target` degrees.
struct HingeSpring {
  float Stiffness = 0, Damper = 0, Target = 0;
  void Describe(Fields& fields);
};

// Pulls each angular axis toward the target rotation.
struct JointDrive {
  float Stiffness = 0, Damper = 0;
  void Describe(Fields& fields);
};

// Turns about its x axis only.
class HingeJoint final : public Joint {
 public:
  // In degrees from the rest pose.
  float Angle() const;
  const std::optional<HingeLimits>& Limits() const { return _limits; }
  void SetLimits(std::optional<HingeLimits> limits);
  void SetMotor(std::optional<HingeMotor> motor);
  void SetSpring(std::optional<HingeSpring> spring);
  void Describe(Fields& fields) override;

 protected:
  void Configure(btGeneric6DofSpring2Constraint& constraint) const override;

 private:
  std::optional<HingeLimits> _limits;
  std::optional<HingeMotor> _motor;
  std::optional<HingeSpring> _spring;
};

enum class JointMotion { Locked, Limited, Free };

// Each of the six axes is locked, limited or free; the angular ones can be driven toward a target rotation.
class ConfigurableJoint final : public Joint {
 public:
  // Linear x, y, z, then angular x, y, z.
  JointMotion Motion(int axis) const { return _motion.at(axis); }
  void SetMotion(int axis, JointMotion motion);
  // Linear limits are ± this distance.
  float LinearLimit() const { return _linearLimit; }
  void SetLinearLimit(float distance);
  // Angular x takes its own low and high; y and z are symmetric.
  void SetAngularLimits(float lowX, float highX, float y, float z);
  // The rotation to reach, relative to the rest pose.
  void SetTargetRotation(Quat rotation);
  void SetAngularDrive(JointDrive drive);
  // Pulls each linear axis that is not locked back toward the rest pose, as an elastic band does: N/m, N s/m.
  void SetLinearDrive(JointDrive drive);
  void Describe(Fields& fields) override;

 protected:
  void Configure(btGeneric6DofSpring2Constraint& constraint) const override;

 private:
  std::array<JointMotion, 6> _motion{};
  float _linearLimit = 0;
  float _lowAngularX = 0, _highAngularX = 0, _angularY = 0, _angularZ = 0;
  Quat _targetRotation;
  JointDrive _drive;
  JointDrive _linearDrive;
};

}  // namespace engine
