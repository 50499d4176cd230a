/*
 * Applies blows and elemental damage, and keeps the two kinds of state that last between hits.
 * Melee has a cool-down flag, raised and lowered by a coroutine on the dispatcher; while it is up,
 * further melee hits are dropped. The elemental handler adds up fire damage until it passes a
 * threshold, then runs one flame loop that drains the health until death. A monster's blow to a
 * frail human skips health altogether and takes all its limbs.
 */
#include "characters/damage/melee_damage_handler.h"

#include <algorithm>

#include "characters/character.h"
#include "characters/character_queries.h"
#include "characters/character_sound_controller.h"
#include "characters/parts/character_part.h"
#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/paint/scorch.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/world.h"
#include "frame/effects/vfx_factory.h"
#include "frame/prefs/hashes.h"
#include "world/damage/elemental_damage_handler.h"
#include "world/damage/melee_custom_data.h"
#include "world/paint/paint_link.h"

namespace cast {

using namespace engine;
using world::DamageArgs;
using world::MeleeCustomData;

REGISTER_TYPE(MeleeDamageHandlerData);
REGISTER_TYPE(TitanMeleeDamageHandlerData);
REGISTER_TYPE(ElementalHandlerData);

namespace {

void DeathTest(Character& character, const CharacterPart& part, DamageArgs& args) {
  if (character.Health().HealthPercent() == 0) character.Death(part.PartType(), args);
}

}  // namespace

void MeleeDamageHandler::GetDamage(CharacterPart& characterPart, DamageArgs& damageArgs) {
  // The whole hit is dropped, before any health, effect or paint. A quiet hit starts no cool-down
  // of its own but is still dropped during one.
  if (_delay) return;
  const Ref<MeleeCustomData> details = damageArgs.CustomData.As<MeleeCustomData>();
  // This path starts no cool-down, and the amount and the detail flags play no part in it.
  if (details && _character->CharacterType == CharacterType::Wuss && details->IsMonsterAttack()) {
    DamageWussFromMonsters(characterPart, damageArgs);
    return;
  }
  Damage(characterPart, damageArgs, details.Get());
}

// Takes the record by value, so the doubling below stays in this copy and the caller's amount is
// unchanged. A Big blow of 10 costs an ordinary body 20 and the titan 10.
void MeleeDamageHandler::Damage(CharacterPart& characterPart, DamageArgs damageArgs,
                                const MeleeCustomData* meleeCustomData) {
  if (!IsTitan(*_character) && damageArgs.DamageType == world::DamageType::Big) {
    damageArgs.Amount *= 2;
  }
  _character->HealthRecord().GetDamage(damageArgs);
  DeathTest(*_character, characterPart, damageArgs);
  // A blow without details gets sound, effect and cool-down but no animation. With details, each
  // of the four reactions follows its own flag.
  if (!meleeCustomData) {
    _character->PlayDamageAudio(PartMaterial::Meat);
    EnableFX(damageArgs);
    _character->DamageHandler().Run(Delay());
  } else {
    if (meleeCustomData->EnableFX) EnableFX(damageArgs);
    if (meleeCustomData->EnableDelay) _character->DamageHandler().Run(Delay());
    if (meleeCustomData->PlayAudio) _character->PlayDamageAudio(PartMaterial::Meat);
    if (meleeCustomData->PlayAnimation) {
      if (const Ref<Animator> animator = _character->Animator()) animator->SetTrigger(frame::AHash::StableImpact);
    }
  }
  // Not governed by the flags, so even a hit with all of them off leaves paint.
  Paint(damageArgs.HitPoint, damageArgs.Normal);
}

void MeleeDamageHandler::Paint(Vec3 position, Vec3 normal) {
  // A scene without the painter, as the test yards, takes blows without paint.
  if (const Ref<world::PaintLink> paint = _character->Painter()) paint->HandleDecal(position, LookRotation(-normal));
}

void MeleeDamageHandler::DamageWussFromMonsters(CharacterPart& part, DamageArgs& args) {
  CharacterDamageHandler& dispatcher = _character->DamageHandler();
  for (const Ref<CharacterPart>& limb : dispatcher.DisconnectableParts()) {
    if (limb) limb->Disconnect();
  }
  _character->Death(part.PartType(), args);
  _character->Health().Died(args);
  // Cleared last, after the loop and both death calls. The shorter list is also what makes the
  // dispatcher play the sever sound.
  dispatcher.DisconnectableParts().clear();
}

void MeleeDamageHandler::EnableFX(const DamageArgs& args) {
  const Ref<ParticleSystem> effect = _character->BigTakeDamage;
  if (!effect) return;
  effect->Self().SetPosition(args.HitPoint);
  effect->Stop();
  effect->Play();
}

// The flag stays up for kDelay; as hits are dropped meanwhile, no second wait is started by a blow
// that arrives during the first.
Task<> MeleeDamageHandler::Delay() {
  _delay = true;
  // Qualified because the member function of the same name would otherwise be found first.
  co_await engine::Delay(kDelay);
  _delay = false;
}

CharacterElementalHandler::CharacterElementalHandler(Character& character)
    : _character(&character),
      _health(&character.HealthRecord()),
      _minDamageToBurn(ThresholdOf(character.CharacterType)) {}

// The fire damage a body must exceed before it catches light. Default leaves the switch and gets
// 25, as would any kind not listed.
float CharacterElementalHandler::ThresholdOf(CharacterType type) {
  switch (type) {
    case CharacterType::Heavy:
    case CharacterType::Monster:
      return 50;
    case CharacterType::Wuss:
      return 20;
    case CharacterType::Default:
      break;
  }
  return 25;
}

void CharacterElementalHandler::GetDamage(CharacterPart& characterPart, DamageArgs& damageArgs) {
  // A body not receptive to elemental hits ignores them wholly: no health is lost and no fire is
  // counted.
  if (!HasAny(_health->ReceptiveHits(), world::HitType::Elemental)) return;
  const Ref<world::IElementalDamageDealer> dealer = damageArgs.Sender.As<world::IElementalDamageDealer>();
  // Only fire is added, and the sum never falls, so small burns far apart still add up.
  if (dealer && dealer->ElementalType() == world::ElementalType::Fire) _currentFireDamage += damageArgs.Amount;
  _health->GetDamage(damageArgs);
  DeathTest(*_character, characterPart, damageArgs);
  // The comparison is strict: with a threshold of 25, hits of 10 and 10 make 20 and do nothing,
  // and a third makes 30 and lights the body. A set _burnFX means it is burning already, so a
  // second flame is never started.
  if (_currentFireDamage <= _minDamageToBurn || _burnFX || _health->IsDead()) return;
  const Ref<frame::IVFXFactory> factory = _character->VFXFactory();
  if (!factory || !factory->TryGetParticle(kBurnFxName, _burnFX)) return;
  _character->DamageHandler().Run(StartFlame(damageArgs));
}

Task<> CharacterElementalHandler::StartFlame(DamageArgs args) {
  // Local references, copied into the clean-up below, so the effect can be returned whatever has
  // become of the character.
  const Ref<ParticleSystem> effect = _burnFX;
  const Ref<frame::IVFXFactory> factory = _character->VFXFactory();
  // Also when the body is deleted while it burns: the fire goes back to its pool rather than dying with it, so the
  // pool never runs dry however many bodies burn.
  Finally giveBack([this, effect, factory] {
    _burnFX = nullptr;
    if (!effect) return;
    effect->Stop();
    for (const Ref<ParticleSystem>& part : effect->Self().GetAllInChildren<ParticleSystem>()) part->Stop();
    // Taken off the body before it goes back, or the pooled effect would be deleted along with its
    // parent.
    effect->Self().SetParent({});
    if (factory) factory->Release(kBurnFxName, effect);
  });
  if (const Ref<CharacterSoundController> sounds = _character->SoundController()) sounds->PlayStartBurn();
  // On the body that really moves, so the flames fall with it when it is knocked down; a little above the hips, in
  // the middle of the trunk and thighs.
  effect->Self().SetParent(&_character->SelectionTransform());
  effect->Self().SetLocalPosition(Vec3(0, 0.15f, 0));
  effect->Self().SetLocalRotation({});
  effect->Play();
  if (const Ref<Animator> animator = _character->Animator()) animator->SetBool(frame::AHash::Fire, true);
  // Spreads the health above the threshold over kBurnSeconds. With 100 points and a threshold of
  // 25, 75 points drain in that time; a body already hurt beyond its threshold dies sooner.
  const float drain = (_health->MaxHealth() - _minDamageToBurn) / kBurnSeconds;
  float burnt = 0;
  while (!_health->IsDead()) {
    co_await NextPhysicsStep();
    const float step = Time().Delta();
    _health->GetDamageSilent(step * drain);
    burnt += step;
    // The body darkens as it burns, and is charcoal by the end.
    Scorch(_character->Self(), std::min(1.0f, burnt / kBurnSeconds));
  }
  // Full charcoal even when the body died before kBurnSeconds were over. This point is reached
  // whatever ended the health, with the record of the hit that lit the fire.
  Scorch(_character->Self(), 1);
  _character->Death(world::PartType::Body, args);
}

std::unique_ptr<ICharDamageHandler> MeleeDamageHandlerData::Create(Character& character) const {
  return std::make_unique<MeleeDamageHandler>(character);
}

std::unique_ptr<ICharDamageHandler> TitanMeleeDamageHandlerData::Create(Character& character) const {
  // The same handler as for ordinary bodies; it tells the titan apart by itself when it decides
  // whether to double a Big blow.
  return std::make_unique<MeleeDamageHandler>(character);
}

std::unique_ptr<ICharDamageHandler> ElementalHandlerData::Create(Character& character) const {
  return std::make_unique<CharacterElementalHandler>(character);
}

}  // namespace cast
