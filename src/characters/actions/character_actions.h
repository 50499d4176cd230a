#pragma once

// A person's own menu entries: walking, dancing, turning round and dropping what the hand holds. The person lists
// them in its template; walking and dancing are character actions, so pressing one turns the other off.

#include "engine/tween/tween.h"
#include "world/selection/selectable.h"

namespace cast {

class Character;
class CharacterPropHandler;
class CustomCharacterController;

class CharacterMove final : public world::SelectableAction, public world::ICharacterAction {
 public:
  void Describe(engine::Fields& fields) override;
  void Do() override;

  engine::Ref<CustomCharacterController> charController;
};

class DanceAction final : public world::SelectableAction, public world::ICharacterAction {
 public:
  void Describe(engine::Fields& fields) override;
  void Do() override;

  engine::Ref<CustomCharacterController> charController;
};

// Faces the person the other way along the play plane, turning the body over 0.3 s; the state is untouched.
class SpecialCharacterRotation final : public world::SelectableAction {
 public:
  void Describe(engine::Fields& fields) override;
  void Do() override;

  engine::Ref<Character> character;

 private:
  engine::Tween _turn;
};

// Lets go of the held prop and loses its button; the person offers it again once it holds another.
class DropGunAction final : public world::SelectableAction {
 public:
  void Describe(engine::Fields& fields) override;
  void Do() override;

  engine::Ref<CharacterPropHandler> PropHandler;
};

}  // namespace cast
