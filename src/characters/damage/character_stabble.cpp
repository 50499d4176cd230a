/*
 * Turns a blade stuck in a bone into a stream of small melee hits sent through the bone's own
 * part. OnStabberEnter claims the character through CurrentStab, the state shared by all its
 * bones, and starts Bleed, which gives the claim back when it ends.
 */
#include "characters/damage/character_stabble.h"

#include "characters/character.h"
#include "characters/character_sound_controller.h"
#include "characters/parts/character_part.h"
#include "combat/stabbing/stabber.h"
#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/scene/world.h"
#include "frame/effects/vfx_factory.h"
#include "frame/prefs/hashes.h"
#include "world/damage/melee_custom_data.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(CharacterStabble);

namespace {
constexpr std::string_view kSourceName = "stabbing";
}  // namespace

void CharacterStabble::Describe(Fields& fields) {
  Stabbable::Describe(fields);
  REQUIRED_FIELD(Part);
}

void CharacterStabble::OnStabberEnter(Stabber& stabber, const Collision& collision, const ContactPoint& contact) {
  // The base class is told of the blade before any early return, so it hears of blades that start
  // no loop too.
  Stabbable::OnStabberEnter(stabber, collision, contact);
  if (!Part || !Part->IsSetUp()) return;
  Character& character = Part->Owner();
  // One loop for the whole character serves every blade in it.
  if (character.CurrentStab) return;
  if (!character.TempDead) {
    if (const Ref<CharacterSoundController> sounds = character.SoundController()) sounds->PlayHurt();
  }
  // Claimed before the loop starts, because the clean-up in Bleed frees the character only if the
  // claim still names this bone.
  character.CurrentStab = this;
  Run(Bleed(&stabber, contact.Point));
}

Task<> CharacterStabble::Bleed(Ref<Stabber> stabber, Vec3 point) {
  // Held apart from Part, so the clean-up can still reach the character when Part has been
  // cleared.
  const Ref<Character> character = &Part->Owner();
  // However the loop ends (the last blade out, death, or this bone destroyed), the character is free again.
  const Finally done([this, character] {
    if (character && character->CurrentStab.Get() == this) character->CurrentStab = {};
    ReleaseParticle();
  });
  if (const Ref<Animator> animator = character->Animator()) animator->SetTrigger(frame::AHash::StableImpact);
  ShowBlood(point);
  while (IsStabbed() && character && !character->Health().IsDead()) {
    co_await Delay(kTick);
    // Everything is tested again because it may have changed during the wait. The first damage
    // therefore falls one tick after the blade went in.
    if (!IsStabbed() || !character || character->Health().IsDead() || !Part) break;
    // Quiet details: no cool-down, effects, sound or animation for each drop of the bleeding.
    world::MeleeCustomData& details = world::MeleeCustomData::GetOne(this, std::string(kSourceName), false, false,
                                                                     false, false, world::MeleeDamageType::Pierce, {});
    // At 1.25 points a tenth of a second this is 12.5 points a second. The Default damage type
    // keeps the melee strategy from doubling it.
    world::DamageArgs args(kDamage, stabber.Get(), Self().Position(), world::HitType::Melee, {},
                           Random().InsideUnitSphere(), world::DamageType::Default, &details);
    Part->GetDamage(args);
    // Released only after the hit has been handled, since the record points at these details while
    // the strategy reads them.
    details.Release();
  }
}

Ref<frame::IVFXFactory> CharacterStabble::BloodPool() const {
  return Part && Part->IsSetUp() ? Part->Owner().VFXFactory() : nullptr;
}

}  // namespace cast
