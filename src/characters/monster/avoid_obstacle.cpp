/*
 * Gets a blocked character past an obstacle, by a leap or a teleport, in a coroutine whose status
 * goes back to the awaiting task. Avoid is const and keeps the state of a run in its locals, so a
 * run leaves the asset's fields as they were. The jump hands its velocity to the rigid body or the
 * controller and waits for the landing. The teleport parks the ragdoll at the warp point while it
 * searches for free ground ahead.
 */
#include "characters/monster/avoid_obstacle.h"

#include "characters/character.h"
#include "engine/animation/animator.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/puppet.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "world/props/followers.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(JumpAvoidObstacle);
REGISTER_TYPE(TeleportAvoidObstacle);

namespace {
constexpr AnimatorId kJumpBool{"JumpBool"};
constexpr float kSettle = 0.4f;

void SetJump(Character& character, bool on) {
  if (const Ref<engine::Animator> animator = character.Animator()) animator->SetBool(kJumpBool, on);
}

}  // namespace

void JumpAvoidObstacle::Describe(Fields& fields) {
  FIELD(_canAttackObstacle);
  FIELD(_jumpForce);
  FIELD(_forwardForce);
  FIELD(_minJump);
  FIELD(_maxJump);
  fields.Check(_jumpForce >= 0 && _maxJump >= 0, "a jump cannot push down");
}

float JumpAvoidObstacle::UpwardSpeed(int blockHeight) const {
  // With the default fields one blocked probe gives 2 * 1 = 2, two give 2 * 2 = 4 cut to 2.5, and
  // none gives no lift.
  return std::min(_jumpForce * std::min(_minJump, static_cast<float>(blockHeight)), _maxJump);
}

Task<NodeStatus> JumpAvoidObstacle::Avoid(Ref<Character> character, BTreeTarget target,
                                          Ref<MonsterCharacterController> controller) const {
  BeforeJump(*character, *controller);
  controller->CheckAround();
  // BeforeJump has run by now, but the jump flag is not yet set, so this exit has no animation to
  // reset.
  if (_canAttackObstacle && target.IsDestroyable) co_return NodeStatus::Failure;
  SetJump(*character, true);
  co_await Delay(kCrouchSeconds);
  const Vec3 velocity = character->CharacterTarget().Forward() * _forwardForce +
                        character->Self().Up() * UpwardSpeed(controller->BlockHeight);
  if (const Ref<Rigidbody> body = controller->RigidBody()) {
    body->SetVelocity(velocity);
  } else {
    controller->Launch(velocity);
  }
  // The grounded flag may still hold from before the leap; without this pause the wait below could
  // end before the body has left the ground.
  co_await Delay(kLiftOffSeconds);
  // The handle is captured by value, so the wait also ends when the controller is gone, and that
  // counts as failure.
  co_await Until([controller] { return !controller || (!controller->IsAirborne() && controller->IsGrounded()); },
                 Phase::Frame);
  if (!controller) co_return NodeStatus::Failure;
  SetJump(*character, false);
  AfterJump(*character, *controller);
  co_return NodeStatus::Success;
}

void TeleportAvoidObstacle::Describe(Fields& fields) {
  FIELD(_smokeFxName);
  FIELD(_delayTime);
  FIELD(layerMask);
  FIELD(_teleportStart);
  FIELD(_teleportEnd);
  FIELD(_scale);
  // Set in code and not a content field: these are the layers that count as occupied in
  // TryFindNeededPos.
  _ragdollLayer = LayerMask::Of({"Ragdoll", "DisconnectedPart"});
  fields.Check(_delayTime >= 0, "a teleport cannot wait less than nothing");
}

Task<NodeStatus> TeleportAvoidObstacle::Avoid(Ref<Character> character, BTreeTarget target,
                                              Ref<MonsterCharacterController> controller) const {
  const Vec3 start = character->CharacterTarget().Position();
  PlaySmoke(*character, start - Vec3(0, 0, 0.1f));
  if (const auto audio = character->AudioService()) audio->PlayOneShot(_teleportStart, start, 1);
  // Where the target stood when last seen: a target destroyed during a wait leaves its last place.
  Vec3 aim = target.Transform ? target.Transform->Position() : start;
  co_await Delay(_delayTime);
  if (target.Transform) aim = target.Transform->Position();
  const Vec3 direction = Normalized(Vec3(aim.x - start.x, 0, aim.z - start.z));
  const Quat facing = character->TargetRotation;
  character->RagdollRig().Teleport(world::WarpZone::GetWarpPoint(), facing);
  co_await Delay(1);
  // If no probe finds room, the character comes back where it started.
  Vec3 landing = start;
  // Probes lie 4, 5, 6 and so on up to 103 units from the start towards the target, one a frame,
  // which spreads a long search over many frames.
  Vec3 probe = start + direction * kFirstStep;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    Vec3 free;
    if (TryFindNeededPos(probe, free)) {
      landing = free;
      break;
    }
    probe += direction;
    co_await NextFrame();
  }
  PlaySmoke(*character, landing);
  if (const auto audio = character->AudioService()) audio->PlayOneShot(_teleportEnd, landing, 1);
  co_await Delay(_delayTime);
  character->RagdollRig().Teleport(landing, facing);
  co_await Delay(kSettle);
  if (!target.IsCharacter && controller) controller->DeactivateTarget();
  co_return NodeStatus::Success;
}

bool TeleportAvoidObstacle::TryFindNeededPos(Vec3 startPos, Vec3& freePoint) const {
  // freePoint is written even when the answer is false, so a caller must test the result before
  // using it.
  freePoint = startPos;
  const auto ground = SphereCast({startPos + kUp * kProbeHeight, -kUp}, kProbeRadius, kProbeDepth,
                                 {.Layers = layerMask, .HitTriggers = false});
  if (ground) freePoint = ground->Point + kUp * kStandOff;
  return OverlapSphere(freePoint, kProbeRadius, {.Layers = _ragdollLayer, .MaxHits = 5}).empty();
}

void TeleportAvoidObstacle::PlaySmoke(Character& character, Vec3 pos) const {
  const Ref<frame::IVFXFactory> factory = character.VFXFactory();
  Ref<ParticleSystem> smoke;
  // Smoke is optional: without a factory, a name or an effect to be had, the teleport goes on.
  if (!factory || _smokeFxName.empty() || !factory->TryGetParticle(_smokeFxName, smoke)) return;
  smoke->Self().SetPosition(pos);
  smoke->Self().SetLocalScale(Vec3(_scale));
  smoke->Play();
  factory->AutoRelease(_smokeFxName, smoke);
}

}  // namespace cast
