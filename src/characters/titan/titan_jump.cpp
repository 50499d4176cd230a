/*
 * Adds jet flames and spread loudspeakers to the monsters' leap. The jump's before and after hooks
 * call SwitchJet, which swaps the titan's two sets of flames. The second type wraps the whole leap
 * in its own coroutine: it spreads the speakers, awaits the base leap, then folds them and passes
 * the leap's result on unchanged.
 */
#include "characters/titan/titan_jump.h"

#include "characters/titan/titan_character.h"
#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(TitanJumpAvoidObstacle);
REGISTER_TYPE(TitanGlimboJumpAvoidObstacle);

namespace {
constexpr AnimatorId kFly{"Fly"};
constexpr AnimatorId kFolded{"_empty"};
constexpr float kSpreadFade = 0.1f;
constexpr float kFoldFade = 1;

// The animators of the two loudspeakers that spread in flight; either may be missing.
std::array<Ref<engine::Animator>, 2> Wings(Character& character) {
  // The search covers the slot object's children, and an entry stays empty if the character is no
  // titan or the slot holds no weapon.
  std::array<Ref<engine::Animator>, 2> wings;
  auto* titan = dynamic_cast<TitanCharacter*>(&character);
  if (!titan) return wings;
  size_t i = 0;
  for (const std::string_view id : {"LeftSpeaker", "RightSpeaker"}) {
    const TitanWeapon* slot = titan->GetWeaponById(id);
    if (slot && slot->WeaponGO) wings[i] = slot->WeaponGO->GetInChildren<engine::Animator>();
    ++i;
  }
  return wings;
}
}  // namespace

void TitanJumpAvoidObstacle::SwitchJet(bool status, Character& character) {
  auto* titan = dynamic_cast<TitanCharacter*>(&character);
  if (!titan) return;
  for (const Ref<ParticleSystem>& jet : titan->JetOn()) {
    // The object is activated before Play, so the flame is started on an active object.
    if (jet) jet->Self().SetActive(status);
    if (jet && status) jet->Play();
  }
  for (const Ref<ParticleSystem>& jet : titan->JetOff()) {
    if (jet) jet->Self().SetActive(!status);
  }
}

Task<NodeStatus> TitanGlimboJumpAvoidObstacle::Avoid(Ref<Character> character, BTreeTarget target,
                                                     Ref<MonsterCharacterController> controller) const {
  const auto wings = Wings(*character);
  for (const Ref<engine::Animator>& wing : wings) {
    if (wing) wing->Play(kFly, kSpreadFade);
  }
  const NodeStatus result = co_await TitanJumpAvoidObstacle::Avoid(character, target, controller);
  // This wait is part of the manoeuvre, so the caller gets the result 0.4 seconds after the leap
  // ends, while the one-second fold is still fading.
  co_await Delay(kFoldDelay);
  for (const Ref<engine::Animator>& wing : wings) {
    if (wing) wing->Play(kFolded, kFoldFade);
  }
  co_return result;
}

}  // namespace cast
