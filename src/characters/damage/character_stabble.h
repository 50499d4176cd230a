#pragma once

// A bone of a character that a blade can stick into. While any blade is in any of the character's bones, one loop
// (the first bone's) bleeds "StabbBlood" where the blade went in and hurts the bone a little every tenth of a second
// of game time, until the last blade leaves, the bone goes or the character dies.

#include "combat/stabbing/stabbable.h"
#include "engine/tasks/task.h"

namespace engine {
class ParticleSystem;
}

namespace cast {

class CharacterPart;

class CharacterStabble final : public Stabbable {
 public:
  static constexpr float kTick = 0.1f;
  static constexpr float kDamage = 1.25f;

  void Describe(engine::Fields& fields) override;
  void DisableStep() override;

  void OnStabberEnter(Stabber& stabber, const engine::Collision& collision,
                      const engine::ContactPoint& contact) override;
  void OnStabberExit(Stabber& stabber) override;
  // Stops the blood and hands it back to the pool.
  void ReleaseParticle();

  engine::Ref<CharacterPart> Part;

 private:
  engine::Task<> Bleed(engine::Ref<Stabber> stabber, engine::Vec3 point);
  void ShowBlood(engine::Vec3 point);

  engine::Ref<engine::ParticleSystem> _particle;
};

}  // namespace cast
