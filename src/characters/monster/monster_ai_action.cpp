/*
 * Keeps a button and a monster's tree flag in step: enabling reads TreeEnabled, and a press sends
 * the toggled value to TreeState, which also retunes the ragdoll.
 */
#include "characters/monster/monster_ai_action.h"

#include "characters/monster/monster_character_controller.h"
#include "engine/content/fields.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(MonsterAiAction);

void MonsterAiAction::Describe(Fields& fields) {
  SelectableAction::Describe(fields);
  REQUIRED_FIELD(Controller);
}

void MonsterAiAction::Enable() {
  SelectableAction::Enable();
  if (Controller) SetActive(Controller->TreeEnabled);
}

void MonsterAiAction::Do() {
  Toggle();
  if (Controller) Controller->TreeState(IsActive().Value());
}

}  // namespace cast
