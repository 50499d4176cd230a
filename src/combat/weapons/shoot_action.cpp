/*
 * Do only toggles auto-fire on the weapon; the action's active state follows from the subscription
 * made in Enable, whoever changed the property.
 */
#include "combat/weapons/shoot_action.h"

#include "combat/weapons/range_weapon.h"
#include "engine/content/fields.h"

namespace cast {

void ShootAction::Describe(Fields& fields) {
  SelectableAction::Describe(fields);
  REQUIRED_FIELD(_weapon);
}

void ShootAction::Enable() {
  SelectableAction::Enable();
  _weapon->AutoShootProperty().Subscribe(Disposable, [this](bool on) { SetActive(on); });
}

void ShootAction::Do() { _weapon->ToggleAutoShoot(); }

REGISTER_TYPE(ShootAction);

}  // namespace cast
