#pragma once

#include <memory>
#include <optional>

#include "engine/core/names.h"
#include "engine/scene/component.h"

class btRigidBody;

namespace engine {

struct PhysicsInside;

// What AddForce's amount means: a force (N) or an acceleration, over the step; an impulse (Ns) or a velocity change,
// at once. The mass counts for Force and Impulse only.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about, in world space.
enum class AxisLocks {
  None = 0,
  PositionX = 1,
  PositionY = 2,
  PositionZ = 4,
  RotationX = 8,
  RotationY = 16,
  RotationZ = 32,
};
FLAG_OPERATORS(AxisLocks)

// A moving body: its object follows the simulation, and its colliders are those on it and below it that lie on no
// other body. Units are SI: kg, m/s, rad/s. Every setter throws on a non-finite value.
//
// Writing the object's pose moves the body at the next step and keeps its velocity. With interpolation on, what is
// drawn between steps lies between the last two step poses; see docs/engine.md.
class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float Mass() const { return _mass; }
  void SetMass(float mass);
  // Speed lost per second: velocity decays by e^-drag each second.
  float Drag() const { return _drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  // A kinematic body is moved by the game alone (MovePosition, MoveRotation) and pushes dynamic ones.
  bool IsKinematic() const { return _isKinematic; }
  void SetKinematic(bool kinematic);
  bool UsesGravity() const { return _useGravity; }
  void SetUseGravity(bool use);
  AxisLocks Locks() const { return _locks; }
  void SetLocks(AxisLocks locks);
  // Sweeps fast movement so that thin walls are not passed through.
  bool IsContinuous() const { return _continuous; }
  void SetContinuous(bool continuous);
  bool Interpolates() const { return _interpolate; }
  void SetInterpolate(bool interpolate) { _interpolate = interpolate; }
  // Bodies of one non-zero group never touch one another: a ragdoll's bones, say.
  int Group() const { return _group; }
  void SetGroup(int group);
  // In the object's space. Unless set, the volume-weighted middle of the colliders.
  Vec3 CenterOfMass() const;
  void SetCenterOfMass(Vec3 local);
  void ResetCenterOfMass();
  Vec3 WorldCenterOfMass() const;

  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 radiansPerSecond);
  // The velocity of the body's material at a world point.
  Vec3 PointVelocity(Vec3 point) const;

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 point, ForceMode mode = ForceMode::Force);
  // A kinematic body travels there over the next step, pushing what is in the way. A dynamic one is put there.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  // Speeds below which a body that stays still for a second falls asleep, in m/s and rad/s.
  void SetSleepThresholds(float linear, float angular);
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // Bullet's body, for engine/ragdoll; null while the body is switched off.
  btRigidBody* Native() const { return _native; }

  void Describe(Fields& fields) override;
  void CreateStep() override;
  void EnableStep() override;
  void DisableStep() override;
  void PoseChanged() override;
  void AncestryChanged() override;
  void LayerChanged() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsInside;
  struct State;

  void ApplySettings();

  float _mass = 1;
  float _drag = 0;
  float _angularDrag = 0.05f;
  bool _isKinematic = false;
  bool _useGravity = true;
  bool _continuous = false;
  bool _interpolate = true;
  int _group = 0;
  AxisLocks _locks = AxisLocks::None;
  std::optional<Vec3> _centerOfMass;
  float _sleepLinear = 0.25f;
  float _sleepAngular = 1;
  std::unique_ptr<State> _state;
  // The state's body, kept here too: a puppet reaches each of its bodies every solver step, and going through the
  // state, allocated apart, was one more cache miss each time.
  btRigidBody* _native = nullptr;
};

}  // namespace engine
