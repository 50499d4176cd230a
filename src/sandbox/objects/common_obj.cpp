/*
 * Runs a breakable prop: damage and hard collisions go to the health inherited from the base, and
 * the health's death signal leads back to OnDied, which shows the end and removes the prop.
 * EnableStep makes that link, so it has to run before a death can have any visible result. Effects
 * are borrowed by name from the effects factory and handed back with AutoRelease. Sounds and
 * effects are optional, and a missing name, clip or service skips just that part.
 */
#include "sandbox/objects/common_obj.h"

#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "world/damage/melee_custom_data.h"

namespace sandbox {

REGISTER_TYPE(CommonObj);

namespace {
// Seconds a dead prop stays, hidden, before it goes.
constexpr float kRemoveDelay = 1;
}  // namespace

void CommonObj::Describe(Fields& fields) {
  AbstractObject::Describe(fields);
  FIELD(_hitEffectName);
  FIELD(_onDiedEffectName);
  FIELD(_rotateToSelf);
  FIELD(_onDestroy);
  FIELD(_onHit);
  FIELD(_destroyOnCollide);
  FIELD(_forceToDestroy);
  FIELD(_immortal);
  FIELD(_hitScanBlocking);
  FIELD(AcceptAiDamage);
  FIELD(_enableElementalDamageHandler);
  FIELD(_elementalDamageHandler);
  // Passes when burning is switched off, whatever the name, or when it is on and the name is not
  // empty.
  fields.Check(!_enableElementalDamageHandler || !_elementalDamageHandler.FlameFxName().empty(),
               "a prop that burns needs the name of its fire effect (\"_flameFxName\")");
  fields.Check(_forceToDestroy >= 0, "_forceToDestroy may not be negative");
}

void CommonObj::EnableStep() {
  _health.Enable(false);
  // Damage, monster blows and collisions only tell the health; this subscription is the one way
  // they reach OnDied.
  _health.OnDied()->Subscribe(*this, [this] { OnDied(); });
}

void CommonObj::DisableStep() { _health.Disable(); }

// Order matters here. A dead prop ignores the hit, then come sound and effect, and only then the
// immortal test, so an immortal prop still answers a hit but loses no health. An elemental hit
// goes to the burn handler and carries on to the health as well. With AcceptAiDamage, a monster's
// melee blow kills outright, whatever its amount.
void CommonObj::GetDamage(world::DamageArgs& args) {
  if (_health.IsDead()) return;
  if (_onHit && _audioService && (args.HitType & world::HitType::Elemental) != world::HitType::Elemental) {
    _audioService->PlayOneShot(_onHit, args.HitPoint, 1);
  }
  if (!_hitEffectName.empty()) PlayHitEffect(args);
  if (_immortal) return;
  if (_enableElementalDamageHandler && HasAny(args.HitType, world::HitType::Elemental)) {
    _elementalDamageHandler.GetDamage(args);
  }
  if (const Ref<world::MeleeCustomData> blow = args.CustomData.As<world::MeleeCustomData>();
      AcceptAiDamage && blow && blow->IsMonsterAttack()) {
    _health.Died(args);
    return;
  }
  _health.GetDamage(args);
}

void CommonObj::OnInject() {
  // GetDamage tests the same flag, so a handler that was not set up here is not used there.
  if (_enableElementalDamageHandler) _elementalDamageHandler.SetUp(_health, Self(), _vfxFactory);
}

void CommonObj::PlayHitEffect(const world::DamageArgs& args) {
  // The type must equal RayCast exactly; a hit that combines it with other flags shows no effect.
  if (args.HitType != world::HitType::RayCast || !_vfxFactory) return;
  Ref<Collider> collider = args.RaycastHit.Collider;
  // CustomData may hold the collider instead, when the ray's own record has none.
  if (!collider) collider = args.CustomData.As<Collider>();
  if (!collider) return;
  Ref<ParticleSystem> effect;
  if (!_vfxFactory->TryGetParticle(_hitEffectName, effect)) return;
  effect->Self().SetParent(&collider->Self());
  // Set after the parenting, so the world pose given here is the one that stands.
  effect->Self().SetPositionAndRotation(args.HitPoint, LookRotation(args.RaycastHit.Normal));
  effect->Play();
  // The pool takes it back when it has played out, or before its collider dies with it.
  _vfxFactory->AutoRelease(_hitEffectName, effect);
}

void CommonObj::PlayDiedEffect() {
  Ref<ParticleSystem> effect;
  if (_onDiedEffectName.empty() || !_vfxFactory || !_vfxFactory->TryGetParticle(_onDiedEffectName, effect)) return;
  // Placed in the world and not parented to the prop, so hiding the prop in OnDied does not hide
  // the effect.
  effect->Self().SetPosition(Self().Position());
  // An upright prop's up is the world's up, which as an up hint would leave the roll undefined;
  // -kForward is square to it.
  if (_rotateToSelf) effect->Self().SetRotation(LookRotation(Self().Up(), -kForward));
  effect->Self().SetActive(true);
  effect->Play();
  _vfxFactory->AutoRelease(_onDiedEffectName, effect);
}

void CommonObj::CollisionEnter(const Collision& collision) {
  if (!_destroyOnCollide) return;
  // A knock goes straight to Died and skips GetDamage, so it plays no hit sound or hit effect.
  if (const std::optional<world::DamageArgs> knock = HardKnock(collision, _forceToDestroy)) _health.Died(*knock);
}

void CommonObj::OnDied() {
  // CollisionEnter does not look at _immortal, so this test is what keeps an immortal prop in
  // place after a hard knock.
  if (_immortal) return;
  PlayDiedEffect();
  if (_onDestroy && _audioService) _audioService->PlayOneShot(_onDestroy, Self().Position(), 1);
  Self().Destroy(kRemoveDelay);
  Self().SetActive(false);
}

}  // namespace sandbox
