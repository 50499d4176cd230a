#pragma once

// The menu's switch of a unit's AI: each press turns it on or off, and it shows the state it set.

#include "world/selection/selectable.h"

namespace cast {

class Gubba;

class GubbaAction final : public world::SelectableAction, public world::ICharacterAction {
 public:
  void Describe(engine::Fields& fields) override;
  void Do() override;

  engine::Ref<Gubba> Unit;
};

}  // namespace cast
