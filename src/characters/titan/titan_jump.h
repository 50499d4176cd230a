#pragma once

// How a titan gets over what blocks it: the monsters' leap, with its jets burning while it is in the air; the
// titan with the screen also spreads its loudspeakers like wings for the flight.

#include "characters/monster/avoid_obstacle.h"

namespace cast {

class TitanJumpAvoidObstacle : public JumpAvoidObstacle {
 public:
  // The flying flames on and the resting ones off, or the other way round.
  static void SwitchJet(bool status, Character& character);

 protected:
  void BeforeJump(Character& character, MonsterCharacterController&) const override { SwitchJet(true, character); }
  void AfterJump(Character& character, MonsterCharacterController&) const override { SwitchJet(false, character); }
};

class TitanGlimboJumpAvoidObstacle final : public TitanJumpAvoidObstacle {
 public:
  static constexpr float kFoldDelay = 0.4f;

  engine::Task<engine::NodeStatus> Avoid(engine::Ref<Character> character, BTreeTarget target,
                                         engine::Ref<MonsterCharacterController> controller) const override;
};

}  // namespace cast
