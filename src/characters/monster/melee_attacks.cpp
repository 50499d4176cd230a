/*
 * Carries out melee attacks from the start of the clip to the damage dealt. Attack stores the
 * target and plays the clip; the strike itself waits for an animation event, which plays the
 * effects and casts a box around the striking bone. CastBox reduces the colliders found to
 * distinct damagables, TryDealDamage to one per character, and the virtual Damage then decides how
 * the blow lands. The base strikes once, the chainsaw starts a coroutine of repeated ticks, and
 * the knife may scale the amount. End stops what still runs through the state these steps share.
 */
#include "characters/monster/melee_attacks.h"

#include <algorithm>

#include "characters/character.h"
#include "characters/damage/character_damage_handler.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/object_tween.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "units/ground/gubba.h"
#include "units/ground/zorbin_head.h"
#include "world/damage/melee_custom_data.h"

namespace cast {

using namespace engine;
using world::DamageArgs;
using world::IDamagable;
using world::MeleeCustomData;
using world::MeleeDamageType;

REGISTER_TYPE(DefaultMeleeAttackData);
REGISTER_TYPE(ChainsawMeleeAttackData);
REGISTER_TYPE(KnifeAttackData);

namespace {
constexpr float kFlatVolume = 0.5f;
}  // namespace

std::unique_ptr<MonsterAttackBase> DefaultMeleeAttackData::Create(Character& character) const {
  return std::make_unique<DefaultMonsterAttack>(*this, character);
}

// The cast to a reference throws std::bad_cast if the character's locomotion is not a monster
// controller, so such a character cannot be given these attacks.
DefaultMonsterAttack::DefaultMonsterAttack(const BaseMonsterAttackData& data, Character& character)
    : MonsterAttackBase(dynamic_cast<cast::MonsterCharacterController&>(character.Locomotion()), data),
      _character(&character) {}

void DefaultMonsterAttack::Attack(const BTreeTarget& target) {
  _bTreeTarget = target;
  PlayClip();
}

// FollowBone tests this handle every frame; clearing it ends the loop, and the effect is then
// stopped and released.
void DefaultMonsterAttack::End() { _particleSystem = nullptr; }

void DefaultMonsterAttack::OnAnimEvent(const MeleeEventObject& args) {
  PlayEffects(args);
  CastBox(args);
}

void DefaultMonsterAttack::PlayEffects(const MeleeEventObject& args) {
  const BaseMonsterAttackData& data = Data();
  const Ref<frame::IAudioService> audio = _character->AudioService();
  if (data.OnAttack && audio) {
    const bool flat = data.Sound2D;
    audio->PlayOneShot(data.OnAttack, _character->CharacterTarget().Position(), [flat](AudioSource& source) {
      if (!flat) return;
      source.SetSpatial(false);
      source.SetVolume(kFlatVolume);
    });
  }
  const Ref<frame::IVFXFactory> factory = _character->VFXFactory();
  // The effect shows for character targets alone and needs a bone to ride on; the sound above has
  // neither condition.
  if (data.ParticleName.empty() || !_bTreeTarget.IsCharacter || !factory || !args.Transform) return;
  Ref<ParticleSystem> particle;
  if (!factory->TryGetParticle(data.ParticleName, particle)) return;
  _particleSystem = particle;
  particle->Self().SetPosition(args.Transform->Position());
  particle->Play();
  Run(FollowBone(particle, args.Transform));
}

// The hit effect rides on the striking bone until the attack ends or the target is gone; each strike's effect goes
// back to the pool by itself.
Task<> DefaultMonsterAttack::FollowBone(Ref<ParticleSystem> particle, Ref<SceneObject> bone) {
  const Ref<frame::IVFXFactory> factory = _character->VFXFactory();
  const std::string name = Data().ParticleName;
  // The guard also runs if the coroutine is destroyed while it waits. It holds its own copies of
  // the handles and the name, so it does not reach back into the attack.
  Finally giveBack([particle, factory, name] {
    if (!particle) return;
    particle->Stop();
    if (factory) factory->Release(name, particle);
  });
  while (_particleSystem && _bTreeTarget.IsActive()) {
    if (bone) _particleSystem->Self().SetPosition(bone->Position());
    co_await NextFrame();
  }
}

void DefaultMonsterAttack::CastBox(const MeleeEventObject& args) {
  if (!args.Transform) return;
  const BaseMonsterAttackData& data = Data();
  // The offset is turned by the character's rotation and not the bone's, so the box keeps its
  // place relative to the body however the limb is twisted.
  const Vec3 center = args.Transform->Position() + _character->CharacterTarget().Rotation() * data.Offset;
  const std::vector<Ref<Collider>> found =
      StrikeReach(*_character, center, Vec3(data.MeleeExtentsSize() / 2), data.LayerMask(), kMaxColliders);
  // Both lists last for one cast: a target takes one blow per animation event, and a later event
  // of the same clip can strike it again.
  _handled.clear();
  _characterIds.clear();
  const auto handled = [this](const Ref<IDamagable>& d) {
    return std::ranges::find(_handled, dynamic_cast<Object*>(d.Get())) != _handled.end();
  };
  for (const Ref<Collider>& collider : found) {
    if (!collider) continue;
    Ref<IDamagable> damagable = collider->Self().Get<IDamagable>();
    // The collider's own damagable comes first, then the one on its rigid body. For two bare
    // colliders on one body, the first resolves to the body's damagable and strikes it; the second
    // resolves to the same one, finds it handled and is skipped.
    if (!damagable || handled(damagable)) {
      const Ref<Rigidbody> body = collider->AttachedRigidbody();
      damagable = body ? body->Self().Get<IDamagable>() : Ref<IDamagable>();
      if (damagable && handled(damagable)) damagable = nullptr;
    }
    if (!damagable) continue;
    _handled.push_back(dynamic_cast<Object*>(damagable.Get()));
    TryDealDamage(args, *damagable, collider, _characterIds);
  }
}

void DefaultMonsterAttack::TryDealDamage(const MeleeEventObject& args, IDamagable& damagable, Ref<Collider> collider,
                                         std::vector<uint32_t>& characterIds) {
  // Body parts can be separate damagables that share a character id. If an arm and a chest both
  // carry id 7, whichever was found first takes the blow and the other is passed over. Damagables
  // of other kinds are not filtered here.
  if (auto* provider = dynamic_cast<CharacterDamageProvider*>(&damagable)) {
    if (std::ranges::find(characterIds, provider->CharacterId()) != characterIds.end()) return;
    characterIds.push_back(provider->CharacterId());
  }
  Damage(args, damagable, collider);
}

void DefaultMonsterAttack::Damage(const MeleeEventObject& args, IDamagable& damagable, Ref<Collider>) {
  Strike(args, damagable, Data().Damage());
}

void DefaultMonsterAttack::Strike(const MeleeEventObject& args, IDamagable& damagable, float amount,
                                  world::DamageType type) {
  MeleeCustomData& details =
      MeleeCustomData::GetOne(this, SourceName(), true, true, true, false, MeleeDamageType::Blunt, nullptr);
  DamageArgs record(amount, _character.Get(), args.Transform ? args.Transform->Position() : Vec3(0),
                    world::HitType::Melee, {}, Random().InsideUnitSphere(), type, &details);
  damagable.GetDamage(record);
  // The record points at these details, so they are released only after GetDamage has returned.
  details.Release();
  ++_landed;
}

void ChainsawMeleeAttackData::Describe(Fields& fields) {
  BaseMonsterAttackData::Describe(fields);
  FIELD(DamageDuration);
  FIELD(TickStep);
  // Cut subtracts this step after each tick; at zero or below its countdown would never run out.
  fields.Check(TickStep > 0, "a chainsaw needs a positive tick");
}

std::unique_ptr<MonsterAttackBase> ChainsawMeleeAttackData::Create(Character& character) const {
  return std::make_unique<ChainsawMeleeAttack>(*this, character);
}

ChainsawMeleeAttack::ChainsawMeleeAttack(const ChainsawMeleeAttackData& data, Character& character)
    : DefaultMonsterAttack(data, character), _data(data) {}

void ChainsawMeleeAttack::End() {
  DefaultMonsterAttack::End();
  // A cut waiting between ticks wakes, subtracts its step from zero and falls below it, so it
  // deals no further tick.
  _tempDuration = 0;
}

void ChainsawMeleeAttack::Damage(const MeleeEventObject& args, IDamagable& damagable, Ref<Collider>) {
  const Vec3 at = args.Transform ? args.Transform->Position() : _character->CharacterTarget().Position();
  // The target is passed as a handle because it may be destroyed between ticks. The position is
  // taken once, so later ticks report the place of the first contact.
  Run(Cut(Ref<Object>(dynamic_cast<Object*>(&damagable)), at));
}

Task<> ChainsawMeleeAttack::Cut(Ref<Object> target, Vec3 at) {
  _tempDuration = _data.DamageDuration;
  MeleeCustomData& details =
      MeleeCustomData::GetOne(this, SourceName(), false, true, true, true, MeleeDamageType::Sharp, nullptr);
  // Released by a guard because the coroutine may be ended during a delay, while the record still
  // needs the details from tick to tick.
  Finally giveBack([&details] { details.Release(); });
  DamageArgs record(_data.Damage(), _character.Get(), at, world::HitType::Melee, {}, Random().InsideUnitSphere(),
                    world::DamageType::Default, &details);
  // Zero still counts, so a lone cut with a duration of 1 and a step of 0.5 ticks at 1, 0.5 and 0:
  // three times. A duration of zero gives one tick.
  while (_tempDuration >= 0 && _bTreeTarget.IsActive() && target) {
    // Each tick gets its own copy: receivers may scale the amount in place.
    DamageArgs tick = record;
    target.As<IDamagable>()->GetDamage(tick);
    ++_landed;
    co_await Delay(_data.TickStep);
    _tempDuration -= _data.TickStep;
  }
}

void KnifeAttackData::Describe(Fields& fields) {
  BaseMonsterAttackData::Describe(fields);
  REQUIRED_FIELD(KnifePrefab);
  FIELD(Opened);
}

std::unique_ptr<MonsterAttackBase> KnifeAttackData::Create(Character& character) const {
  return std::make_unique<KnifeAttack>(*this, character);
}

KnifeAttack::KnifeAttack(const KnifeAttackData& data, Character& character)
    : DefaultMonsterAttack(data, character), _opened(data.Opened) {
  _knife = data.KnifePrefab.Instantiate({.Parent = DrawnBone(character, HumanBone::LeftHand)});
  // Read before any tween has moved the knife, since this is where the hide tween brings it back
  // to.
  _defaultPos = _knife->LocalPosition();
  _knife->SetActive(false);
  const Ref<SceneObject> knife = _knife;
  // Both tweens are built once, kept after completion so that Restart can replay them, and paused
  // at once so that nothing moves before the first attack. Their callbacks hold a handle to the
  // knife and test it, as it may be gone by then.
  _show = MoveTo(*_knife, _opened, kSlideSeconds, PoseSpace::Local)
              .OnStart([knife] {
                if (knife) knife->SetActive(true);
              })
              .KeepAfterCompletion()
              .LinkTo(character.Self());
  _show.Pause();
  _hide = MoveTo(*_knife, _defaultPos, kSlideSeconds, PoseSpace::Local)
              .OnComplete([knife] {
                if (knife) knife->SetActive(false);
              })
              .KeepAfterCompletion()
              .LinkTo(character.Self());
  _hide.Pause();
}

void KnifeAttack::Attack(const BTreeTarget& target) {
  DefaultMonsterAttack::Attack(target);
  // Pausing the hide tween first keeps the two from pulling the knife both ways, and keeps a late
  // completion from switching it off in the middle of the new attack.
  _hide.Pause();
  _show.Restart();
}

void KnifeAttack::End() {
  DefaultMonsterAttack::End();
  _show.Pause();
  _hide.Restart();
}

void KnifeAttack::Damage(const MeleeEventObject& args, IDamagable& damagable, Ref<Collider> collider) {
  float amount = Data().Damage();
  const Ref<Rigidbody> body = collider ? collider->AttachedRigidbody() : Ref<Rigidbody>();
  // The factor applies only when the collider's rigid body carries a Gubba whose head is one-shot;
  // a missing collider, body or unit leaves the plain damage.
  if (const Ref<Gubba> unit = body ? body->Self().Get<Gubba>() : Ref<Gubba>(); unit && unit->Head().IsOneShot()) {
    amount *= kOneShotFactor;
  }
  Strike(args, damagable, amount);
}

}  // namespace cast
