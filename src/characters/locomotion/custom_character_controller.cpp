#include "characters/locomotion/custom_character_controller.h"

#include "characters/character.h"
#include "characters/damage/character_damage_handler.h"
#include "characters/parts/character_part.h"
#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/puppet.h"
#include "engine/tasks/task.h"
#include "frame/prefs/hashes.h"

namespace cast {

using namespace engine;
namespace AHash = frame::AHash;

REGISTER_TYPE(CustomCharacterController);
REGISTER_TYPE(WussCharacterController);

void CustomCharacterController::Describe(Fields& fields) {
  REQUIRED_FIELD(_character);
  FIELD(_rigidbody);
  FIELD(_speed);
  FIELD(_hasStunImmunity);
  FIELD(_stunImmunity);
}

Animator* CustomCharacterController::CharacterAnimator() const { return _character->Animator().Get(); }

void CustomCharacterController::PhysicsStep() {
  SceneObject& body = _character->Body();
  const Ray down{body.Position() + body.Up(), -body.Up()};
  const std::optional<RaycastHit> ground =
      Raycast(down, kGroundProbe, {.Layers = _character->RagdollRig().GroundLayers(), .HitTriggers = false});
  _isGrounded = ground.has_value();
  if (ground) _groundY = ground->Point.y;
  if (_isMoving && _character->State() == RagdollState::Puppet) FixedMove();
}

void CustomCharacterController::FixedMove() {
  SceneObject& body = _character->Body();
  const float step = Time().Delta();
  const Vec3 forward = body.Forward() * (_speed * step);
  if (_rigidbody) {
    _rigidbody->SetVelocity(forward + kUp * _rigidbody->Velocity().y);
    return;
  }
  // An animated body without a body of its own slides along the ground it stands on.
  Vec3 position = body.Position() + forward * step;
  if (_isGrounded) position.y = _groundY;
  body.SetPosition(position);
}

void CustomCharacterController::Move(bool isActive) {
  _isMoving = isActive;
  if (Animator* animator = CharacterAnimator()) animator->SetBool(AHash::Walk, isActive);
}

void CustomCharacterController::Dance(bool isActive) {
  _isDancing = isActive;
  if (Animator* animator = CharacterAnimator()) animator->SetBool(AHash::Dance, isActive);
}

void CustomCharacterController::Stun(float power, world::StunType type) {
  if (_isStunned || _hasStunImmunity || HasAny(type, _stunImmunity)) return;
  _isStunned = true;
  Move(false);
  Dance(false);
  if (Animator* animator = CharacterAnimator()) animator->SetBool(AHash::Stun, true);
  OnStun();
  Run([this, power]() -> Task<> {
    co_await Delay(power);
    _isStunned = false;
    if (Animator* animator = CharacterAnimator()) animator->SetBool(AHash::Stun, false);
  });
}

void WussCharacterController::DisableStep() { _moving.Dispose(); }

void WussCharacterController::Move(bool isActive) {
  if (!_character->DamageHandler().HasPartOf(PartType::Legs)) {
    if (Animator* animator = CharacterAnimator()) animator->SetBool(AHash::Crawl, isActive);
    _isMoving = isActive;
  } else {
    CustomCharacterController::Move(isActive);
  }
  _moving.Set(isActive);
}

}  // namespace cast
