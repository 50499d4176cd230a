#pragma once

// The menu's switch of a monster's mind: each press turns it on or off, and the button shows what it set.

#include "world/selection/selectable.h"

namespace cast {

class MonsterCharacterController;

class MonsterAction final : public world::SelectableAction, public world::ICharacterAction {
 public:
  void Describe(engine::Fields& fields) override;
  // Starts from the state the monster is in, which a script may have changed.
  void Enable() override;
  void Do() override;

  engine::Ref<MonsterCharacterController> Controller;
};

}  // namespace cast
