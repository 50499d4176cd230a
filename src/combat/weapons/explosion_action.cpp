/*
 * A menu entry that toggles itself first and then sets off its weapon, provided the reference
 * still holds one.
 */
#include "combat/weapons/explosion_action.h"

#include "combat/weapons/explosion_weapon.h"
#include "engine/content/fields.h"

namespace cast {

void ExplosionAction::Describe(Fields& fields) {
  SelectableAction::Describe(fields);
  REQUIRED_FIELD(_weapon);
  FIELD(_isTip);
}

void ExplosionAction::Do() {
  Toggle();
  if (_weapon) _weapon->Explosion();
}

REGISTER_TYPE(ExplosionAction);

}  // namespace cast
