#pragma once

// A screen-headed character's way round what blocks it: a target near enough gets the flying head sent at it, and
// a farther one is reached by teleporting.

#include "characters/monster/avoid_obstacle.h"

namespace cast {

class GlimbaAvoidObstacle final : public AbstractAvoidObstacle {
 public:
  void Describe(engine::Fields& fields) override;
  engine::Task<engine::NodeStatus> Avoid(engine::Ref<Character> character, BTreeTarget target,
                                         engine::Ref<MonsterCharacterController> controller) const override;

 private:
  float _tvHeadDistance = 6;
  engine::Asset<TeleportAvoidObstacle> _teleportAvoidObstacle;
};

}  // namespace cast
