#pragma once

#include "world/selection/selectable.h"
#include "world/selection/tip_action.h"

namespace cast {

class ExplosionWeapon;

// The explosive's entry of the action menu: blow it up now. The missile's is flagged for the double-tap hint to point
// at.
class ExplosionAction final : public world::SelectableAction, public world::ITipAction {
 public:
  void Describe(engine::Fields& fields) override;
  void Do() override;
  bool IsTip() const override { return _isTip; }

 private:
  engine::Ref<ExplosionWeapon> _weapon;
  bool _isTip = false;
};

}  // namespace cast
