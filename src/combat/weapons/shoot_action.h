#pragma once

#include "world/selection/selectable.h"

namespace cast {

class RangeWeapon;

// The gun's entry of the action menu: auto-fire on and off. Its button shows whether the gun is firing by itself,
// also when a hand that picks the gun up turns auto-fire off.
class ShootAction final : public world::SelectableAction {
 public:
  void Describe(engine::Fields& fields) override;
  void Enable() override;
  void Do() override;

 private:
  engine::Ref<RangeWeapon> _weapon;
};

}  // namespace cast
