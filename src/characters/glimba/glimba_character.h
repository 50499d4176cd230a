#pragma once

// A tin robot with a screen for a head that can leave the body: the head flies to a near target on jet flames,
// flashes it into a stun, comes back to the neck and joins again. While the head is away the body keeps its
// ragdoll state and weights whatever asks; the head's death is the character's, and the character's the head's.

#include "characters/character.h"
#include "characters/monster/monster_character_controller.h"
#include "engine/tasks/task.h"

namespace cast {

class FlyingGlimbaHead;
class GlimboFlashAttack;

class GlimbaCharacter final : public Character {
 public:
  void Describe(engine::Fields& fields) override;
  void StartStep() override;

  // The whole flight: the head leaves, stuns `target` and comes back; ends once it has joined the body again.
  engine::Task<> KillEnemy(BTreeTarget target);
  void DisconnectHead();
  // Puts the head a little above the body's first trunk part and joins it to the neck.
  void ReconnectHead();
  // The first flash among the mind's attacks; none before the mind has made them.
  GlimboFlashAttack* GetFlashAttack() const;

  // The neck seen from the pelvis, turned with it; and that point in the world.
  engine::Vec3 HeadOffset() const;
  engine::Vec3 HeadPosition() const;
  bool DisconnectedHead() const;
  engine::SceneObject& Pelvis() const { return *_pelvis; }
  FlyingGlimbaHead& FlyingHead() const { return *_womanHead; }

  void SetPuppetState(RagdollState state) override;
  void SetPuppetWeight(float pin, float muscle, bool smooth, float lerpDuration) override;

 protected:
  void OnDeath(world::DamageArgs& args) override;

 private:
  engine::Ref<FlyingGlimbaHead> _womanHead;
  engine::Vec3 _headOffset{0, 0.7f, 0};
  engine::Ref<engine::SceneObject> _pelvis;
  engine::Lifetime _headDeath;
};

}  // namespace cast
