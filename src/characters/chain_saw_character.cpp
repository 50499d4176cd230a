/*
 * Adds a saw to a person through the hooks of Character: the base class decides when freezing,
 * death and physics steps happen, and this class follows with the saw's animators and the pin
 * weight.
 */
#include "characters/chain_saw_character.h"

#include <algorithm>

#include "combat/stabbing/stabber.h"
#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/ragdoll/puppet.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(ChainSawCharacter);

void ChainSawCharacter::Describe(Fields& fields) {
  Character::Describe(fields);
  FIELD(HandsAnimators);
  FIELD(AdditinoalColliders);
  FIELD(Stabber);
}

std::vector<Ref<Collider>> ChainSawCharacter::AllColliders() const {
  std::vector<Ref<Collider>> colliders = Character::AllColliders();
  for (const Ref<Collider>& extra : AdditinoalColliders) {
    // An extra collider may already sit on a body part; the search keeps it from being listed
    // twice.
    if (extra && std::ranges::find(colliders, extra) == colliders.end()) colliders.push_back(extra);
  }
  return colliders;
}

void ChainSawCharacter::OnFreeze(bool state) {
  Character::OnFreeze(state);
  // Thawing a dead person leaves the saw still, because TempDead keeps the result false.
  SetHands(!state && !TempDead);
}

void ChainSawCharacter::OnDeath(world::DamageArgs&) { SetHands(false); }

void ChainSawCharacter::OnFixedUpdate() {
  // Set again on each physics step while the blade is stuck, and only in the Puppet state, so a
  // fallen body is left alone.
  if (Stabber && Stabber->IsStabbing() && State() == RagdollState::Puppet) RagdollRig().SetPinWeight(kStabbedPinWeight);
}

void ChainSawCharacter::SetHands(bool enabled) {
  for (const Ref<engine::Animator>& animator : HandsAnimators) {
    if (animator) animator->SetEnabled(enabled);
  }
}

}  // namespace cast
