/*
 * Ties a weapon's health and menu actions to the time it is enabled, and answers hits with
 * effects, sound and loss of health. Enabling starts the actions and the health and listens for
 * its death; disabling undoes all three. A hit enters through GetDamage and reaches the health
 * last. What Inject looks up may be missing, so the effect methods test for it first.
 */
#include "combat/weapon.h"

#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "frame/utils/collections.h"
#include "world/drag/abstract_draggable.h"
#include "world/paint/paint_link.h"

namespace cast {

void Weapon::Describe(Fields& fields) {
  FIELD(_collider);
  FIELD(_health);
  fields("drag", _drag);
  FIELD(_damage);
  FIELD(_hitScanBlocking);
  FIELD(_hitEffectNames);
  FIELD(_hitSounds);
  FIELD(_actions);
  CheckActionCount(fields, _actions);
  FIELD(ForceBlockSave);
  fields.Check(_damage >= 0, "a weapon's damage may not be negative");
}

void Weapon::Inject(Scope& scope) {
  _vfxFactory = scope.Find<frame::IVFXFactory>();
  _audioService = scope.Find<frame::IAudioService>();
  _shootingLine = scope.Find<IShootingLineController>();
  _paint = scope.Find<world::PaintLink>();
}

void Weapon::EnableStep() {
  EnableAll(_actions);
  _health.Enable(false);
  // Made anew at each enabling and dropped in DisableStep, so switching a weapon off and on never
  // leaves two calls of OnDied for one death.
  _disposable = _health.OnDied()->Subscribe([this](const DamageArgs& args) { OnDied(args); });
}

void Weapon::DisableStep() {
  DisposeAll(_actions);
  _disposable.Dispose();
  _health.Disable();
}

void Weapon::DestroyStep() { Bus().Publish(EntityRepositoryEvent{EntityEventType::Destroyed, this}); }

void Weapon::GetDamage(DamageArgs& args) {
  HitEffect(args);
  HitSound(args);
  _health.GetDamage(args);
}

// A weapon without a drag behaviour counts as not held.
bool Weapon::CanSave() const {
  return !Self().IsDoomed() && IsActiveAndEnabled() && !(_drag && _drag->IsBlocked()) && !ForceBlockSave;
}

void Weapon::HitEffect(DamageArgs& args) {
  if (args.HitType != HitType::RayCast || _hitEffectNames.empty() || !_vfxFactory) return;
  const std::string& name = GetRandom(_hitEffectNames);
  Ref<ParticleSystem> effect;
  if (!_vfxFactory->TryGetParticle(name, effect)) return;
  effect->Self().SetPositionAndRotation(args.HitPoint, LookRotation(args.Normal));
  effect->Play();
  // Handed back under the same name it was taken by, so the name and the effect must stay paired.
  _vfxFactory->AutoRelease(name, effect);
}

void Weapon::HitSound(DamageArgs& args) {
  if (args.HitType != HitType::RayCast || !_audioService) return;
  _audioService->PlayOneShot(_hitSounds, args.HitPoint, 1);
}

}  // namespace cast
