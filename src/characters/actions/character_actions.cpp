/*
 * Each action passes a press on to the part of the person that does the work. Walking and dancing
 * are switches that flip their state and send on the new value; turning and dropping act once per
 * press.
 */
#include "characters/actions/character_actions.h"

#include "characters/character.h"
#include "characters/locomotion/custom_character_controller.h"
#include "characters/props/character_prop_handler.h"
#include "engine/content/fields.h"
#include "engine/tween/object_tween.h"

namespace cast {

REGISTER_TYPE(CharacterMove);
REGISTER_TYPE(DanceAction);
REGISTER_TYPE(SpecialCharacterRotation);
REGISTER_TYPE(DropGunAction);

namespace {

constexpr float kTurnSeconds = 0.3f;

}  // namespace

void CharacterMove::Describe(engine::Fields& fields) {
  SelectableAction::Describe(fields);
  REQUIRED_FIELD(charController);
}

void CharacterMove::Do() {
  // Has to come before the read below, or the controller would be sent the old state.
  Toggle();
  charController->Move(IsActive().Value());
}

void DanceAction::Describe(engine::Fields& fields) {
  SelectableAction::Describe(fields);
  REQUIRED_FIELD(charController);
}

void DanceAction::Do() {
  Toggle();
  charController->Dance(IsActive().Value());
}

void SpecialCharacterRotation::Describe(engine::Fields& fields) {
  SelectableAction::Describe(fields);
  REQUIRED_FIELD(character);
}

void SpecialCharacterRotation::Do() {
  engine::SceneObject& body = character->Body();
  const engine::Vec3 forward = body.Rotation() * engine::kForward;
  // A body facing left gives 1 and turns right; one facing right gives -1 and turns left. Exactly
  // 0, square to the plane, also turns left.
  const bool facesLeft = engine::Dot(forward, -engine::kRight) > 0;
  const engine::Quat facing = engine::LookRotation(facesLeft ? engine::kRight : -engine::kRight);
  _turn.Kill();
  _turn = engine::RotateTo(body, facing, kTurnSeconds);
  // Character::PhysicsStep keeps turning the body towards TargetRotation, so without this line it
  // would undo the turn.
  character->TargetRotation = facing;
}

void DropGunAction::Describe(engine::Fields& fields) {
  SelectableAction::Describe(fields);
  REQUIRED_FIELD(PropHandler);
}

void DropGunAction::Do() {
  IsEnabled = false;
  SetActive(false, true);
  PropHandler->Drop();
}

}  // namespace cast
