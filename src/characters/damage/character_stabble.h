#pragma once

// A bone of a character that a blade can stick into. While any blade is in any of the character's bones, one loop
// (the first bone's) bleeds "StabbBlood" where the blade went in and hurts the bone a little every tenth of a second
// of game time, until the last blade leaves, the bone goes or the character dies.

#include "combat/stabbing/bleeding_stabbable.h"
#include "engine/tasks/task.h"

namespace cast {

class CharacterPart;

class CharacterStabble final : public BleedingStabbable {
 public:
  static constexpr float kDamage = 1.25f;

  void Describe(engine::Fields& fields) override;
  void OnStabberEnter(Stabber& stabber, const engine::Collision& collision,
                      const engine::ContactPoint& contact) override;

  engine::Ref<CharacterPart> Part;

 protected:
  // The character's, while the bone is set up on one.
  engine::Ref<frame::IVFXFactory> BloodPool() const override;

 private:
  engine::Task<> Bleed(engine::Ref<Stabber> stabber, engine::Vec3 point);
};

}  // namespace cast
