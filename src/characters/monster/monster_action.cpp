/*
 * Ties a menu toggle to a monster's behaviour tree: Enable copies the controller's TreeEnabled
 * into the button, so Do flips the real state before passing it to TreeState.
 */
#include "characters/monster/monster_action.h"

#include "characters/monster/monster_character_controller.h"
#include "engine/content/fields.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(MonsterAction);

void MonsterAction::Describe(Fields& fields) {
  SelectableAction::Describe(fields);
  REQUIRED_FIELD(Controller);
}

void MonsterAction::Enable() {
  SelectableAction::Enable();
  if (Controller) SetActive(Controller->TreeEnabled);
}

void MonsterAction::Do() {
  Toggle();
  if (Controller) Controller->TreeState(IsActive().Value());
}

}  // namespace cast
