#include "characters/locomotion/custom_character_controller.h"

#include "characters/character.h"
#include "characters/damage/character_damage_handler.h"
#include "characters/parts/character_part.h"
#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/physics/physics_world.h"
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

namespace {
// Air under the feet that a standing body leaves be: an uneven floor, a crate's settling.
constexpr float kRestingGap = 0.03f;
// Nothing this far under the feet is no ground to fall to: the body is out of the yard, or warped off it.
constexpr float kDeepestFall = 30;
// The ground ray starts this far above the feet, so that the ground they stand on is found, and the landing ray too:
// Bullet's ray test can miss a floor that lies a few centimetres below where a ray starts, which let a body launched
// flat from the floor fall through it.
constexpr float kAboveFeet = 1;
// Ground this little above the feet still lands a falling body.
constexpr float kFeetSlack = 0.05f;
}  // namespace

Animator* CustomCharacterController::CharacterAnimator() const { return _character->Animator().Get(); }

void CustomCharacterController::PhysicsStep() {
  // One ray a step tells both whether the body stands on ground and whether it stands over air. While the body stands
  // still on ground that has not moved, the ray is not cast again.
  SceneObject& body = _character->Body();
  const Ray down{body.Position() + body.Up() * kAboveFeet, -body.Up()};
  _ground = _groundRay.Cast(down, kAboveFeet + kDeepestFall,
                            {.Layers = _character->RagdollRig().GroundLayers(), .HitTriggers = false});
  _isGrounded = _ground && _ground->Distance <= kGroundProbe;
  if (_isGrounded) _groundY = _ground->Point.y;
  if (_isMoving && _character->State() == RagdollState::Puppet) FixedMove();
  if (!_rigidbody) Fly(Time().Delta());
}

void CustomCharacterController::Launch(Vec3 velocity) {
  _isAirborne = true;
  _velocity = velocity;
}

bool CustomCharacterController::StandsOverAir() const {
  if (_character->State() != RagdollState::Puppet) return false;
  return _ground && _character->Body().Position().y - _ground->Point.y > kRestingGap;
}

void CustomCharacterController::Fly(float step) {
  // A frozen body stays where it hangs.
  if (_character->IsFrozen) {
    _isAirborne = false;
    return;
  }
  if (!_isAirborne) {
    if (!StandsOverAir()) return;
    _isAirborne = true;
    _velocity = Vec3(0);
  }
  SceneObject& body = _character->Body();
  const Vec3 from = body.Position();
  const Vec3 to = from + _velocity * step;
  _velocity.y += PhysicsWorld::kGravity * step;
  if (to.y < from.y) {
    const float fall = from.y - to.y;
    // Of what the ray meets, the first ground no higher than the feet's own slack lands the body.
    for (const RaycastHit& ground :
         RaycastAll({from + kUp * kAboveFeet, -kUp}, fall + kAboveFeet,
                    {.Layers = _character->RagdollRig().GroundLayers(), .HitTriggers = false})) {
      if (ground.Point.y > from.y + kFeetSlack) continue;
      body.SetPosition({to.x, ground.Point.y, to.z});
      _isAirborne = false;
      return;
    }
  }
  body.SetPosition(to);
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
