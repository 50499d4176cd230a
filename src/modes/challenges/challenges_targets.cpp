/*
 * Turns contacts and speeds into defeated enemies and broken props. An enemy watches its own
 * muscles and pelvis, and each way it can be beaten ends in DisablePuppet. Props are reached
 * through IBreakable::Break, which the thrown character calls with the contact point; a single
 * prop also calls it from its own collisions, and a brick passes it on to its wall. SetUp must
 * have supplied effects and sounds before a prop or wall can break, and a flag makes each defeat
 * or break happen once.
 */
#include "modes/challenges/challenges_targets.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/muscle_relay.h"
#include "engine/ragdoll/puppet.h"
#include "engine/render/shape.h"
#include "engine/scene/layers.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"

namespace modes::challenges {

REGISTER_TYPE(EnemyCharacter);
REGISTER_TYPE(BreakableParams);
REGISTER_TYPE(BreakableMono);
REGISTER_TYPE(WallBrickBreak);
REGISTER_TYPE(WallProvider);

namespace {

void PlayEffect(frame::IVFXFactory& factory, const std::string& name, Vec3 position) {
  Ref<ParticleSystem> particle;
  if (name.empty() || !factory.TryGetParticle(name, particle)) return;
  particle->Self().SetPosition(position);
  particle->Play();
  factory.AutoRelease(name, particle);
}

void WarnNotSetUp(const SceneObject& object) {
  LogWarning("{} is not among its level's Breakables and is passed over", object.Path());
}

}  // namespace

void EnemyCharacter::Describe(Fields& fields) {
  REQUIRED_FIELD(ragdollRig);
  FIELD(_minImpulse);
  FIELD(_renderers);
  REQUIRED_FIELD(_liveColor);
  REQUIRED_FIELD(_deadColor);
  FIELD(_source);
  REQUIRED_FIELD(_deathSounds);
  FIELD(_upperJoint);
  fields.Check(!_deathSounds.empty(), "an enemy needs a death sound");
  fields.Check(_minImpulse > 0, "an enemy's threshold must be above 0");
}

void EnemyCharacter::StartStep() { Run(Activate()); }

// Contacts during the wait, such as those of the ragdoll settling, count for nothing, because the
// subscription is made only afterwards. Setting _pelvis opens the speed test in PhysicsStep and
// makes IsActive true; without a rig or muscles both stay off.
Task<> EnemyCharacter::Activate() {
  co_await Delay(kImmuneSeconds);
  if (!ragdollRig || ragdollRig->Muscles().empty()) co_return;
  _pelvis = ragdollRig->Muscles()[0].Body;
  ragdollRig->MuscleCollided().Subscribe(*this, [this](const MuscleCollision& hit) { OnMuscleCollided(hit); });
}

void EnemyCharacter::PhysicsStep() {
  if (_isDead || !_pelvis || _pelvis->IsSleeping()) return;
  // Both sides are squared, so no root is needed: at the default 60 the pelvis must move faster
  // than about 7.75 units a second.
  if (LengthSquared(_pelvis->Velocity()) > _minImpulse) DisablePuppet();
}

void EnemyCharacter::OnMuscleCollided(const MuscleCollision& hit) {
  if (_isDead || !hit.Contact || !hit.Contact->Other) return;
  const Collision& contact = *hit.Contact;
  SceneObject& other = contact.Other->Self();
  if (other.Tag() == kThrowCharTag) {
    DisablePuppet();
    return;
  }
  // Its own limbs touching one another.
  if (contact.OtherBody && ragdollRig->MuscleIndexOf(*contact.OtherBody) >= 0) return;
  // Must come after the test for its own limbs, or limbs on this layer would defeat their owner by
  // touching one another.
  if (other.Layer() == LayerNamed(kRagdollLayer)) {
    DisablePuppet();
    return;
  }
  const Ref<Rigidbody> struck = ragdollRig->Muscles()[hit.Muscle].Body;
  const bool upper = std::find(_upperJoint.begin(), _upperJoint.end(), struck) != _upperJoint.end();
  // Here _minImpulse is a plain impulse, so doubling it doubles the blow needed but raises the
  // speed limit in PhysicsStep only about 1.4 times.
  if (hit.Impulse > _minImpulse || upper) DisablePuppet();
}

void EnemyCharacter::DisablePuppet() {
  if (_isDead) return;
  // Set before the signal and the kill, so a listener or contact that leads back here finds the
  // enemy already dead and the signal goes out once.
  _isDead = true;
  for (const Ref<SceneObject>& root : _renderers) {
    if (!root) continue;
    for (const Ref<Shape>& shape : root->GetAllInChildren<Shape>()) {
      if (shape->GetColor() == _liveColor) shape->SetColor(_deadColor);
    }
  }
  _onEnemyDead.Emit();
  if (ragdollRig) ragdollRig->Kill();
  if (_source) {
    _source->SetClip(_deathSounds[static_cast<size_t>(Random().Range(0, static_cast<int>(_deathSounds.size())))]);
    _source->Play();
  }
}

void BreakableParams::Describe(Fields& fields) {
  FIELD(ImpulseForBreak);
  FIELD(ImpulseForFall);
  FIELD(BreakVfxPrefab);
  FIELD(BreakAudio);
  fields.Check(ImpulseForBreak >= 0 && ImpulseForFall >= 0, "a prop's thresholds cannot be negative");
}

void BreakableMono::Describe(Fields& fields) {
  REQUIRED_FIELD(_params);
  FIELD(_forceMultiplayer);
  FIELD(_isImmortal);
  fields.Check(_forceMultiplayer >= 0, "a prop's multiplier cannot be negative");
}

void BreakableMono::SetUp(frame::IVFXFactory& vfxFactory, frame::IAudioService& audioService) {
  _vfxFactory = &vfxFactory;
  _audioService = &audioService;
}

void BreakableMono::CollisionEnter(const Collision& collision) {
  if (_isBroken || _isImmortal || !collision.Other) return;
  const bool ground = collision.Other->Self().Layer() == LayerNamed(kEnvironmentLayer);
  // The threshold is for a squared speed: with 40 and a multiplier of 1, a hit at 6.3 (39.69) does
  // nothing and one at 6.4 (40.96) breaks the prop. A multiplier of 4 makes it 160, which only
  // doubles the speed needed.
  const float threshold = (ground ? _params->ImpulseForFall : _params->ImpulseForBreak) * _forceMultiplayer;
  if (LengthSquared(collision.RelativeVelocity) <= threshold) return;
  Break(collision.Contacts.empty() ? Self().Position() : collision.Contacts.front().Point);
}

// The thrown character's hit breaks an immortal prop too. Its own collision and that hit may come in one step: it
// breaks once.
void BreakableMono::Break(Vec3 position) {
  if (_isBroken) return;
  // Returns with _isBroken still unset, so the prop can break on a later hit once SetUp has run.
  if (!_vfxFactory || !_audioService) {
    WarnNotSetUp(Self());
    return;
  }
  _isBroken = true;
  PlayEffect(*_vfxFactory, _params->BreakVfxPrefab, position);
  if (_params->BreakAudio) _audioService->PlayOneShot(_params->BreakAudio, position, 1);
  Self().Destroy(kDestroyDelay);
  Self().SetActive(false);
}

void WallBrickBreak::Describe(Fields& fields) {
  FIELD(_breakFxName);
  FIELD(_fxPoints);
  REQUIRED_FIELD(_fixedJoints);
  REQUIRED_FIELD(_clips);
  fields.Check(!_clips.empty(), "a wall needs a sound to break with");
}

void WallBrickBreak::SetUp(frame::IVFXFactory& vfxFactory, frame::IAudioService& audioService) {
  _vfxFactory = &vfxFactory;
  _audioService = &audioService;
}

void WallBrickBreak::Break(Vec3 position) {
  if (_isBroken) return;
  if (!_vfxFactory || !_audioService) {
    WarnNotSetUp(Self());
    return;
  }
  _isBroken = true;
  // A joint that a blow already broke has removed itself.
  for (const Ref<FixedJoint>& joint : _fixedJoints) {
    // The joint is weakened, not removed, so LooseBricks may still be 0 right after the break,
    // until a load parts the bricks.
    if (joint && !joint->IsBroken()) joint->SetBreakForce(kLooseForce);
  }
  for (const Vec3& offset : _fxPoints) PlayEffect(Self().Position() + offset);
  PlaySound(position);
}

// An empty reference counts as given way, and so do joints that blows broke before the wall's
// first break.
int WallBrickBreak::LooseBricks() const {
  return static_cast<int>(std::count_if(_fixedJoints.begin(), _fixedJoints.end(),
                                        [](const Ref<FixedJoint>& joint) { return !joint || joint->IsBroken(); }));
}

void WallBrickBreak::Spark(Vec3 position) {
  if (!_vfxFactory || !_audioService) return;
  PlayEffect(position);
  PlaySound(position);
}

// The qualified name reaches the free function above, which this member would otherwise hide.
void WallBrickBreak::PlayEffect(Vec3 position) { challenges::PlayEffect(*_vfxFactory, _breakFxName, position); }

void WallBrickBreak::PlaySound(Vec3 position) { _audioService->PlayOneShot(std::span(_clips), position, 1); }

void WallProvider::Describe(Fields& fields) { REQUIRED_FIELD(_parent); }

void WallProvider::Break(Vec3 position) {
  if (!_parent) return;
  // A wall that was not set up does not become broken, so hits on its bricks keep going to Break,
  // which warns each time.
  if (_parent->IsBroken()) {
    _parent->Spark(position);
  } else {
    _parent->Break(position);
  }
}

}  // namespace modes::challenges
