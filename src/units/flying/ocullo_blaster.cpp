/*
 * Two flows meet in this drone. OnUpdate turns the gun, ticks the timer and spins the blades,
 * while the attack sequence checks range, spends the timer and then shoots if the gun is on
 * target. A hit goes through the flinch, then the sound and effect, and last the health. The
 * reactions are looked up by collider in a map that is rebuilt each time the drone is enabled.
 */
#include "units/flying/ocullo_blaster.h"

#include <algorithm>

#include "combat/weapons/range_weapon.h"
#include "engine/animation/animator.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "frame/prefs/hashes.h"
#include "world/damage/damage_queries.h"

namespace cast {

REGISTER_TYPE(OculloBlaster);

namespace {
constexpr float kGunTurnRate = 4;
constexpr float kDegrees = 57.29578f;

uint64_t KeyOf(const Ref<Collider>& collider) {
  const ObjectId id = collider.Id();
  // The slot fills the upper 32 bits and the generation the lower: slot 3, generation 2 gives 3 ×
  // 2^32 + 2 = 12884901890. The slot is widened before the shift so that its bits are not lost.
  return (static_cast<uint64_t>(id.Slot) << 32) | id.Generation;
}
}  // namespace

void OculloBlaster::ImpactSettings::Describe(Fields& fields) {
  FIELD(Collider);
  FIELD(AcceptedTypes);
}

void OculloBlaster::FXSetting::Describe(Fields& fields) {
  ImpactSettings::Describe(fields);
  FIELD(EffectName);
  FIELD(Sound);
}

void OculloBlaster::Describe(Fields& fields) {
  BaseFlying::Describe(fields);
  FIELD(_oculloAnimator);
  REQUIRED_FIELD(_weapon);
  REQUIRED_FIELD(_gunPivot);
  FIELD(_bladesSpeed);
  FIELD(_angleThreshold);
  FIELD(_fireRate);
  REQUIRED_FIELD(_bladesVisual);
  FIELD(_fxOverrides);
  FIELD(_fallback);
  FIELD(_animatorEvent);
  FIELD(_selectable);
  world::CheckActionCount(fields, _selectable);
  fields.Check(_fireRate > 0, "a drone's fire rate is the seconds between shots, and must be positive");
  fields.Check(_angleThreshold >= 0, "a drone's aiming threshold cannot be negative");
}

void OculloBlaster::EnableStep() {
  BaseFlying::EnableStep();
  world::EnableAll(_selectable);
  InitFXOverrides();
}

void OculloBlaster::DisableStep() {
  world::DisposeAll(_selectable);
  BaseFlying::DisableStep();
}

void OculloBlaster::InitFXOverrides() {
  _fxOverridesDictionary.clear();
  for (const FXSetting& setting : _fxOverrides) {
    for (const Ref<Collider>& collider : setting.Collider) {
      // The map points into _fxOverrides, so that vector must not grow or shrink until the map is
      // rebuilt. A collider listed in two settings gets the later one, and empty references are
      // skipped.
      if (collider) _fxOverridesDictionary[KeyOf(collider)] = &setting;
    }
  }
}

const OculloBlaster::FXSetting& OculloBlaster::GetFxSettings(const world::DamageArgs& args) const {
  const Ref<Collider> collider = world::GetCollider(args);
  if (!collider) return _fallback;
  const auto found = _fxOverridesDictionary.find(KeyOf(collider));
  return found == _fxOverridesDictionary.end() ? _fallback : *found->second;
}

void OculloBlaster::GetDamage(world::DamageArgs& args) {
  if (args.Sender == Ref<Object>(_weapon)) return;
  // Runs before the health takes the damage, so the hit that kills the drone can still make it
  // flinch; hits on a dead drone cannot.
  TryEnableAnimation(args);
  TryEnableFX(args);
  _health.GetDamage(args);
}

void OculloBlaster::TryEnableFX(const world::DamageArgs& args) {
  const FXSetting& setting = GetFxSettings(args);
  // The kinds of hit are bit flags, and one shared flag is enough. With none shared there is
  // neither sound nor effect, and the fallback setting is held to this too.
  if ((args.HitType & setting.AcceptedTypes) == world::HitType{}) return;
  if (_audioService) _audioService->PlayOneShot(setting.Sound, args.HitPoint, 1);
  Ref<ParticleSystem> effect;
  // The sound has already played by now, so a setting without an effect name is still heard.
  if (setting.EffectName.empty() || !_vfxFactory || !_vfxFactory->TryGetParticle(setting.EffectName, effect)) return;
  effect->Self().SetPosition(args.HitPoint);
  effect->Play();
  _vfxFactory->AutoRelease(setting.EffectName, effect);
}

void OculloBlaster::TryEnableAnimation(const world::DamageArgs& args) {
  const Ref<Collider> collider = world::GetCollider(args);
  if (_health.IsDead() || !collider || !_oculloAnimator) return;
  if ((args.HitType & _animatorEvent.AcceptedTypes) == world::HitType{}) return;
  const auto& listed = _animatorEvent.Collider;
  if (std::find(listed.begin(), listed.end(), collider) != listed.end())
    _oculloAnimator->SetTrigger(frame::AHash::Impact);
}

Vec3 OculloBlaster::GunDirection() const { return -_gunPivot->Up(); }

void OculloBlaster::OnUpdate() {
  _shootTimer.Tick(Time().Delta());
  // With no live target the gun swings back to the drone's forward direction.
  const Vec3 aim = CurrentClosest.IsActive() ? DirToTargetNormalized() : Self().Forward();
  SlerpRotate(FromToRotation(GunDirection(), aim));
  RotateBlades();
}

void OculloBlaster::SlerpRotate(Quat turn) {
  // Covers a share of the remaining angle each frame, so the swing slows as it closes in. At 0.02
  // s the share is 0.02 × 4 = 0.08: with 50 degrees left the gun turns 4, and the next frame
  // starts from 46.
  _gunPivot->SetRotation(Slerp(_gunPivot->Rotation(), turn * _gunPivot->Rotation(), Time().Delta() * kGunTurnRate));
}

void OculloBlaster::RotateBlades() {
  if (_health.IsDead() || _isFrozen) return;
  _bladesVisual->SetLocalRotation(_bladesVisual->LocalRotation() * AngleAxis(_bladesSpeed * Time().Delta(), kForward));
}

BehaviourTreeBuilder& OculloBlaster::AttackSequence(BehaviourTreeBuilder& builder) {
  return builder.Sequence("sequence")
      .Condition([this] { return CurrentClosest.IsActive() && DistanceToTarget() < _range; })
      .Do("TickShootTimer",
          [this] { return _shootTimer.TryFire(_fireRate) ? NodeStatus::Success : NodeStatus::Failure; })
      .Do("Attack", [this] { return OnAttack(); })
      .End();
}

NodeStatus OculloBlaster::OnAttack() {
  const Vec3 gun = GunDirection();
  const Vec3 toTarget = DirToTarget();
  const float lengths = LengthSquared(gun) * LengthSquared(toTarget);
  // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. A vector of
  // almost no length counts as angle 0, which avoids a division by zero. For a gun along (0, -1,
  // 0) and a target at (3, -4, 0), the cosine is 4 / 5 = 0.8, about 36.9 degrees, too wide for the
  // default threshold of 5.
  const float angle =
      lengths < 1e-15f ? 0 : std::acos(std::clamp(Dot(gun, toTarget) / std::sqrt(lengths), -1.0f, 1.0f)) * kDegrees;
  // Continue reports the attack as still under way, not failed, so the shot waits for the gun to
  // come round.
  if (angle > _angleThreshold) return NodeStatus::Continue;
  _weapon->Shoot();
  return NodeStatus::Success;
}

}  // namespace cast
