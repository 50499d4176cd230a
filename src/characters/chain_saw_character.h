#pragma once

// A person with a saw for a hand: the saw's own animators (its running chain) stop when the body freezes or dies,
// its colliders count as the character's, and while its blade is stuck in something the body holds on a little less
// hard, so the blade is not torn out by the pins.

#include <vector>

#include "characters/character.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace cast {

class Stabber;

class ChainSawCharacter final : public Character {
 public:
  void Describe(engine::Fields& fields) override;
  std::vector<engine::Ref<engine::Collider>> AllColliders() const override;
  void OnFreeze(bool state) override;

  std::vector<engine::Ref<engine::Animator>> HandsAnimators;
  std::vector<engine::Ref<engine::Collider>> AdditinoalColliders;
  engine::Ref<cast::Stabber> Stabber;

 protected:
  void OnDeath(world::DamageArgs& args) override;
  void OnFixedUpdate() override;

 private:
  void SetHands(bool enabled);
};

}  // namespace cast
