#pragma once

// How a character gets about: it walks its animated body forward along its facing, dances, checks the ground under
// it and carries the stun with its timed recovery. The frail human's variant crawls once no leg is left.

#include "engine/physics/queries.h"
#include "engine/reactive/signal.h"
#include "engine/scene/component.h"
#include "world/damage/stun.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace cast {

class Character;

class CustomCharacterController : public engine::Component, public world::IStunable {
 public:
  void Describe(engine::Fields& fields) override;
  void PhysicsStep() override;

  bool IsStunned() const override { return _isStunned; }
  // Ignored while stunned, when immune, or for a kind it is immune to. Walking and dancing stop, and do not start
  // again by themselves after `power` seconds.
  void Stun(float power, world::StunType type) override;
  virtual void Move(bool isActive);
  void Dance(bool isActive);

  bool IsMoving() const { return _isMoving; }
  bool IsDancing() const { return _isDancing; }
  bool IsGrounded() const { return _isGrounded; }
  engine::Animator* CharacterAnimator() const;

  // Sends an animated body without a body of its own off at `velocity` (units a second): it keeps its speed along
  // the ground, falls, and lands on the first ground under it. One that stands over empty air, its crate deleted from
  // under it, falls the same way from rest.
  void Launch(engine::Vec3 velocity);
  bool IsAirborne() const { return _isAirborne; }

  // The body stands on ground that lies between one unit above its feet and half a unit below them.
  static constexpr float kGroundProbe = 1.5f;

 protected:
  virtual void OnStun() {}
  // One physics step of walking: `_speed` times the step's length, in units a second, along the facing.
  virtual void FixedMove();

  engine::Ref<Character> _character;
  bool _isMoving = false;

 private:
  // One physics step of flight or fall, for an animated body without a body of its own.
  void Fly(float step);
  bool StandsOverAir() const;

  engine::Ref<engine::Rigidbody> _rigidbody;
  // The ground under the feet, down to far below them, as this step's ray found it.
  engine::RepeatedRay _groundRay;
  std::optional<engine::RaycastHit> _ground;
  float _speed = 100;
  bool _isGrounded = false;
  bool _isDancing = false;
  bool _hasStunImmunity = false;
  world::StunType _stunImmunity{};
  bool _isStunned = false;
  float _groundY = 0;
  bool _isAirborne = false;
  engine::Vec3 _velocity{0};
};

// The frail human: without legs it crawls, and it tells whether it is moving.
class WussCharacterController final : public CustomCharacterController {
 public:
  void DisableStep() override;
  void Move(bool isActive) override;
  const engine::Property<bool>& Moving() const { return _moving; }

 private:
  engine::Property<bool> _moving{false};
};

}  // namespace cast
