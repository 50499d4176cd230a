#pragma once

#include "world/selection/selectable.h"

namespace cast {

class ExplosionWeapon;

// The explosive's entry of the action menu: blow it up now.
class ExplosionAction final : public world::SelectableAction {
 public:
  void Describe(engine::Fields& fields) override;
  void Do() override;

 private:
  engine::Ref<ExplosionWeapon> _weapon;
};

}  // namespace cast
