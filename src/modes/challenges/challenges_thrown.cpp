/*
 * Moves a limb after the finger, then turns the flying character's contacts into limpness and
 * broken props. StartStep ties each limb's release to the character's shoot signal, while the limb
 * raises the begin signal itself through the character SetUp gave it. After SetUpFly and its
 * delay, muscle contacts reach OnMuscleCollided: the first that counts makes the character limp,
 * and those with breakables are passed on until the allowed number is used up.
 */
#include "modes/challenges/challenges_thrown.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/muscle_relay.h"
#include "engine/ragdoll/puppet.h"
#include "engine/render/camera.h"
#include "engine/tasks/task.h"
#include "modes/challenges/challenges_targets.h"

namespace modes::challenges {

REGISTER_TYPE(ChallengesCharDrag);
REGISTER_TYPE(ThrowableCharacter);

void ChallengesCharDrag::Describe(Fields& fields) {
  FIELD(_forceAmount);
  FIELD(_transform);
  REQUIRED_FIELD(_rigidbody);
}

Ref<SceneObject> ChallengesCharDrag::Reference() const {
  if (_transform) return _transform;
  return _rigidbody ? Ref<SceneObject>(&_rigidbody->Self()) : Ref<SceneObject>();
}

void ChallengesCharDrag::SetUp(Vec3 target, float maxDistance, ThrowableCharacter& character) {
  _target = target;
  _maxDistance = maxDistance;
  _character = &character;
}

// At the depth the drag began at, along the ray through the finger.
Vec3 ChallengesCharDrag::FingerPoint(const world::DragArgs& args) const {
  const Ray ray = args.Camera->ScreenRay(args.InputPos);
  return ray.Origin + ray.Direction * _selectionDistance;
}

void ChallengesCharDrag::OnBeginDrag(const world::DragArgs& args) {
  const Ref<SceneObject> reference = Reference();
  if (_dragIsActive || !args.Camera || !reference) return;
  if (_character) _character->RaiseBegin();
  _dragIsActive = true;
  _pointerId = args.PointerId;
  const Vec3 eye = args.Camera->Self().Position();
  const Vec3 hit = args.RaycastHit.Collider ? args.RaycastHit.Point : reference->Position();
  // This depth stays fixed for the whole drag; when the ray hit no collider, the limb's own
  // distance from the camera serves.
  _selectionDistance = Distance(eye, hit);
  _originalScreenTargetPosition = FingerPoint(args);
  _originalRigidbodyPos = reference->Position();
}

void ChallengesCharDrag::OnDrag(const world::DragArgs& args) {
  if (!_dragIsActive || args.PointerId != _pointerId || !args.Camera || !_rigidbody) return;
  Vec3 finger = FingerPoint(args);
  // The lower bound is the smaller of the two because std::clamp needs its bounds in order. A
  // target x of 2 allows -7 to 2; one of -9 pins the finger at -9.
  finger.x = std::clamp(finger.x, std::min(kLeftBound, _target.x), _target.x);
  const Vec3 desired = _originalRigidbodyPos + (finger - _originalScreenTargetPosition);
  // With a force of 500 and a step of 0.02 s the factor is 10, so a body 0.5 away is driven at 5,
  // and from 1 unit on the default _maxDistance of 10 caps the speed.
  const Vec3 velocity = (desired - _rigidbody->Self().Position()) * _forceAmount * Time().Delta();
  _rigidbody->SetVelocity(ClampLength(velocity, _maxDistance));
}

void ChallengesCharDrag::OnEndDrag(const world::DragArgs& args) {
  if (!_dragIsActive || args.PointerId != _pointerId) return;
  // Goes out before the flag is cleared, so a listener called here still sees IsDragged as true.
  _onRelease.Emit();
  _dragIsActive = false;
}

void ThrowableCharacter::Describe(Fields& fields) {
  fields("_breakable", _breakable);
  fields("Rigidbodies", _rigidbodies);
  fields.Required("Drags", _drags);
  fields.Required("RagdollRig", _ragdollRig);
  fields("Target", _dragTarget);
  fields("MaxLength", _maxLength);
  fields.Required("LeftHand", _leftHand);
  fields.Required("RightHand", _rightHand);
  FIELD(_canBreakCount);
  REQUIRED_FIELD(_clips);
  FIELD(_audioSource);
  fields.Check(!_clips.empty(), "a thrown character needs a sound to land with");
  fields.Check(!_drags.empty(), "a thrown character needs a limb to pull it by");
}

void ThrowableCharacter::StartStep() {
  // Unless the content lists them, every body of the ragdoll, the pelvis first.
  if (_rigidbodies.empty() && _ragdollRig) {
    for (const Muscle& muscle : _ragdollRig->Muscles()) _rigidbodies.push_back(muscle.Body);
  }
  for (const Ref<ChallengesCharDrag>& drag : _drags) {
    if (!drag) continue;
    drag->SetUp(_dragTarget, _maxLength, *this);
    drag->OnRelease().Subscribe(*this, [this] { RaiseShoot(); });
  }
}

// IsFlying is true at once, but contacts before the delay ends go unnoticed. Real time keeps the
// delay the same length when game time is slowed.
void ThrowableCharacter::SetUpFly() {
  _flying = true;
  After(
      *this, kListenDelay,
      [this] {
        if (!_ragdollRig) return;
        _ragdollRig->MuscleCollided().Subscribe(*this, [this](const MuscleCollision& hit) { OnMuscleCollided(hit); });
      },
      TimeBase::Real);
}

void ThrowableCharacter::OnMuscleCollided(const MuscleCollision& hit) {
  if (!hit.Contact || !hit.Contact->Other) return;
  const Collision& contact = *hit.Contact;
  SceneObject& other = contact.Other->Self();
  if (other.Tag() == EnemyCharacter::kThrowCharTag) return;
  if (std::exchange(_firstCollision, false)) GoLimp();
  // Going limp uses up nothing: with _canBreakCount at 1, landing on the floor leaves the count at
  // 0, the next contact with a prop breaks it and makes the count 1, and later props are left
  // alone. A hit that only sparks a broken wall counts too.
  if (_currentBreakCount >= _canBreakCount) return;
  Ref<IBreakable> breakable = other.Get<IBreakable>();
  if (!breakable && contact.OtherBody) breakable = contact.OtherBody->Self().Get<IBreakable>();
  if (!breakable) return;
  breakable->Break(contact.Contacts.empty() ? other.Position() : contact.Contacts.front().Point);
  ++_currentBreakCount;
}

void ThrowableCharacter::GoLimp() {
  if (_audioSource && !_audioSource->IsPlaying()) {
    _audioSource->SetClip(_clips[static_cast<size_t>(Random().Range(0, static_cast<int>(_clips.size())))]);
    _audioSource->Play();
  }
  if (!_ragdollRig) return;
  _ragdollRig->Kill();
  _ragdollRig->SetMuscleWeight(0);
  for (const Ref<Rigidbody>& body : _breakable) {
    const int muscle = body ? _ragdollRig->MuscleIndexOf(*body) : -1;
    // Index 0, the pelvis, is not cut, and -1 means an empty entry or a body outside the rig.
    // Cutting takes everything below along, so a listed hand may already be severed with its arm.
    if (muscle > 0 && !_ragdollRig->Muscles()[static_cast<size_t>(muscle)].Severed) _ragdollRig->Sever(muscle);
  }
}

}  // namespace modes::challenges
