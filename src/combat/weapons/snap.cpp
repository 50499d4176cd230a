/*
 * Runs a cycle of sticking and letting go. CollisionEnter tests the contact, switches
 * interpolation off and hands over to the character or the default attachment, which both silence
 * collisions, place the object and reparent it. The drag subscription from Init calls Detach,
 * which frees the body at once and leaves the collision pairs to the delayed Restore. _snapped
 * covers the whole cycle with its delay, _snappedToChar only the time on a character.
 */
#include "combat/weapons/snap.h"

#include "characters/character.h"
#include "characters/parts/character_part.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/puppet.h"
#include "engine/tasks/task.h"
#include "frame/audio/audio_service.h"
#include "world/drag/abstract_draggable.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(Snap);

namespace {

// The contact on which a snap lands: its first point, else the pair's mean.
std::pair<Vec3, Vec3> FirstContact(const Collision& col) {
  if (!col.Contacts.empty()) return {col.Contacts.front().Point, col.Contacts.front().Normal};
  return {col.This ? col.This->Self().Position() : Vec3{}, col.Normal};
}

constexpr float kUpright = 0.7f;

}  // namespace

void Snap::Describe(Fields& fields) {
  FIELD(_attachSound);
  FIELD(_detachSound);
  FIELD(_collidersToDeactivate);
  FIELD(_model);
  FIELD(_abstractDraggable);
  REQUIRED_FIELD(_rigidbody);
  FIELD(_rotateOnSnap);
  FIELD(_checkRotation);
  FIELD(_tagToCompare);
  fields.Check(IsKnownTag(_tagToCompare), "\"_tagToCompare\" names a tag that content/engine/layers.json lacks");
}

void Snap::Init(Ref<frame::IAudioService> audioService) {
  _audioService = audioService;
  if (_abstractDraggable) _onBegin = _abstractDraggable->OnBegin().Subscribe([this] { Detach(); });
}

bool Snap::IsValidSnap(const Collision& col) const {
  if (_snapped || !col.Other) return false;
  if (col.Other->Self().Tag() != _tagToCompare) return false;
  // A tagged surface needs a body to carry what sticks to it.
  if (!col.OtherBody) return false;
  if (!_checkRotation) return true;
  // For unit vectors, 0.7 allows about 45 degrees between the contact normal and the object's up:
  // a 30 degree tilt gives 0.87 and passes, 60 degrees gives 0.5 and fails.
  return Dot(FirstContact(col).second, Self().Up()) >= kUpright;
}

void Snap::CollisionEnter(const Collision& col) {
  if (!IsValidSnap(col)) return;
  // A second drag during the delay runs Detach again, so two restores can be waiting. With drags
  // at 0 and 0.3 s they end at 0.5 and 0.8 s; a snap at 0.6 s must drop the later one, or it would
  // bring collisions back and clear _snapped while the object is stuck.
  _restores.EndActivities();
  _snapped = true;
  _listWithCashedColliders.clear();
  PlayHere(_attachSound);
  if (_rigidbody->Interpolates()) {
    _hasInterpolait = true;
    _rigidbody->SetInterpolate(false);
  }
  const Ref<CharacterPart> part = col.OtherBody->Self().Get<CharacterPart>();
  if (part && part->IsSetUp()) {
    SnapToCharacter(col);
  } else {
    SnapToDefault(col);
  }
}

void Snap::IgnoreWith(Collider& target) {
  for (const Ref<Collider>& own : _collidersToDeactivate) {
    if (own) IgnoreCollision(*own, target, true);
  }
  _listWithCashedColliders.push_back(&target);
}

void Snap::SnapToCharacter(const Collision& col) {
  const CharacterPart& part = *col.OtherBody->Self().Get<CharacterPart>();
  _snappedToChar = true;
  for (const Ref<Collider>& collider : part.Owner().AllColliders()) {
    if (collider) IgnoreWith(*collider);
  }
  _rigidbody->SetKinematic(true);
  const auto [point, normal] = FirstContact(col);
  SetTarget(point, normal);
  const Ref<SceneObject> bone = part.Owner().RagdollRig().MuscleAt(part.MuscleIndex()).Target;
  Self().SetParent(bone ? bone : Ref<SceneObject>(&part.Self()));
  // Read after SetParent, since LateStep writes these back as a pose local to the new parent;
  // _targetRight holds the whole rotation.
  _targetPosition = Self().LocalPosition();
  _targetRight = Self().LocalRotation();
}

void Snap::SnapToDefault(const Collision& col) {
  const Ref<Rigidbody> body = col.OtherBody;
  for (const Ref<Collider>& collider : body->Self().GetAllInChildren<Collider>()) {
    // Colliders of other bodies further down the hierarchy keep colliding, and triggers are left
    // as they are.
    if (collider && !collider->IsTrigger() && collider->AttachedRigidbody() == body) IgnoreWith(*collider);
  }
  _rigidbody->SetKinematic(true);
  const auto [point, normal] = FirstContact(col);
  SetTarget(point, normal);
  Self().SetParent(&body->Self());
}

void Snap::SetTarget(Vec3 point, Vec3 normal) {
  Self().SetPosition({point.x, point.y, 0});
  // Swings the model so that its right axis points along the contact normal: right (1, 0, 0) with
  // normal (0, 1, 0) takes a quarter turn about z.
  if (_rotateOnSnap && _model) _model->SetRotation(FromToRotation(_model->Right(), normal) * _model->Rotation());
}

// Through the scene's sound service, else through the object's own source.
void Snap::PlayHere(const Asset<SoundClip>& clip) {
  if (_audioService) return _audioService->PlayOneShot(clip, Self().Position(), 1);
  if (const Ref<AudioSource> source = Self().Get<AudioSource>(); source && clip) source->Play(clip);
}

void Snap::LateStep() {
  if (!_snappedToChar) return;
  Self().SetLocalPose({_targetPosition, _targetRight, Self().LocalScale()});
}

void Snap::Detach() {
  if (!_snapped) return;
  if (_hasInterpolait) {
    _hasInterpolait = false;
    _rigidbody->SetInterpolate(true);
  }
  Self().SetParent({});
  _rigidbody->SetKinematic(false);
  _snappedToChar = false;
  PlayHere(_detachSound);
  // _snapped stays true until Restore clears it, so no new contact can snap and empty the collider
  // list that Restore still has to walk.
  _restores.Run(Restore());
  OnDetach();
}

Task<> Snap::Restore() {
  co_await RealDelay(kRestoreDelay);
  if (_model) _model->SetLocalRotation({});
  for (const Ref<Collider>& target : _listWithCashedColliders) {
    for (const Ref<Collider>& own : _collidersToDeactivate) {
      if (target && own) IgnoreCollision(*own, *target, false);
    }
  }
  _snapped = false;
}

}  // namespace cast
