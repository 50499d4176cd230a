/*
 * Carries out what happens to a piece of armour: a hit is passed to the manager, and a call to
 * DropPart from the piece's group starts a one-time fall. The fall runs as a task that moves the
 * piece to the titan's root object, spins it, throws it, waits and switches it off. The group's
 * trigger does no counting; it passes a copy of the damage on to its subscribers.
 */
#include "characters/titan/character_attachment.h"

#include "characters/character.h"
#include "characters/titan/attachment_manager.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/layers.h"
#include "engine/tasks/task.h"
#include "engine/tween/object_tween.h"
#include "engine/tween/tween.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(CharacterAttachment);
REGISTER_TYPE(HeadCharacterAttachment);
REGISTER_TYPE(AttachmentGroupTrigger);

namespace {
constexpr float kSpinSeconds = 1;
// How far a piece jumps along the blow, how high, and how fast it travels.
constexpr float kThrowDistance = 5;
constexpr float kJumpHeight = 3;
constexpr float kJumpSpeed = 1.25f;
constexpr float kLingerSeconds = 3;

Task<> Await(Tween tween) { co_await tween; }

// A hop from where the piece is to `to` that rises `height` on the way, at a steady speed over the ground.
Tween JumpTo(SceneObject& piece, Vec3 to, float height) {
  // A hop of 5 units takes 5 / 1.25 = 4 s; the floor of 0.1 s keeps a hop to the same spot from
  // lasting no time.
  const float seconds = std::max(Length(to - piece.Position()) / kJumpSpeed, 0.1f);
  // Shared by both lambdas: one fills it when the hop starts, the other reads it along the way.
  auto from = std::make_shared<Vec3>();
  Ref<SceneObject> target(&piece);
  return Tween::Make(
             piece, seconds, [target, from] { *from = target->Position(); },
             [target, from, to, height](float t) {
               // 4t(1 - t) is 0 at both ends and 1 at t = 0.5, so a height of 3 peaks halfway.
               target->SetPosition(Lerp(*from, to, t) + kUp * (height * 4 * t * (1 - t)));
             })
      .SetEase(Ease::Linear);
}
}  // namespace

void CharacterAttachment::Describe(Fields& fields) {
  REQUIRED_FIELD(_targetTransform);
  REQUIRED_FIELD(AttachmentName);
  REQUIRED_FIELD(Collider);
}

void CharacterAttachment::Init(AttachmentManager& manager, Character& character) {
  _attachmentManager = &manager;
  _character = &character;
}

void CharacterAttachment::GetDamage(world::DamageArgs& args) {
  if (_attachmentManager) _attachmentManager->OnHitAttachment(*this, args);
}

void CharacterAttachment::DropPart(const world::DamageArgs& args) {
  // Without Init there is no titan to fall from, so the call is ignored and the piece may still
  // drop later.
  if (_dropped || !_character) return;
  _dropped = true;
  Run(Drop(Normalized(args.Normal)));
}

Task<> CharacterAttachment::Drop(Vec3 normal) {
  SceneObject& piece = Self();
  piece.SetParent(&_character->Self());
  _targetTransform->SetParent(&piece);
  // A loose piece no longer knocks the ragdolls about on its way down.
  piece.SetLayer(LayerNamed("DisconnectedPart"));
  const Vec3 spin(Random().Range(0.0f, 360.0f), Random().Range(0.0f, 360.0f), Random().Range(0.0f, 360.0f));
  // This turn and the move below are not awaited, so they play during the hop.
  RotateTo(piece, Euler(spin.x, spin.y, spin.z), kSpinSeconds, PoseSpace::Local);
  MoveTo(*_targetTransform, Vec3(0), kSpinSeconds, PoseSpace::Local);
  // The landing point is measured from the body and lies at height 0: a body at x = 10, z = 2
  // struck with normal (1, 0, 0) sends the piece to (15, 0, 2).
  const Vec3 body = _character->Body().Position();
  co_await Await(
      JumpTo(piece, Vec3(body.x + kThrowDistance * normal.x, 0, body.z + kThrowDistance * normal.z), kJumpHeight));
  co_await Delay(kLingerSeconds);
  piece.SetActive(false);
}

void HeadCharacterAttachment::Describe(Fields& fields) {
  CharacterAttachment::Describe(fields);
  FIELD(_particleSystem);
}

void HeadCharacterAttachment::DropPart(const world::DamageArgs& args) {
  // Asked before the base call, which sets the flag; afterwards the effect could not play.
  if (_particleSystem && !IsDropped()) _particleSystem->Play();
  CharacterAttachment::DropPart(args);
}

void AttachmentGroupTrigger::GetDamage(world::DamageArgs& args) {
  world::DamageArgs copy = args;
  _onDamage.Emit(copy);
}

}  // namespace cast
