#pragma once

#include "characters/character.h"
#include "characters/damage/character_damage_handler.h"
#include "characters/locomotion/custom_character_controller.h"
#include "characters/parts/character_part.h"
#include "characters/props/character_prop_handler.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/muscle_relay.h"
#include "engine/ragdoll/puppet.h"
#include "support/world_test.h"

namespace cast {

using namespace engine;

// A yard with a wide floor (top at y = 0) and the shipped people on it, set up as the factory sets them up.
class CharacterTest : public WorldTest {
 protected:
  CharacterTest() { Make(R"({"position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [200, 1, 40]}}})"); }

  Ref<Character> Spawn(std::string_view kind, Vec3 position = {}) {
    const Ref<SceneObject> root = Make(fmt::format(R"({{"extends": "characters/{}"}})", kind), {.Position = position});
    const Ref<Character> character = root->Get<Character>();
    character->Initialize(++_madeCharacters);
    return character;
  }

  static Ref<CharacterPart> PartNamed(const Character& character, std::string_view name) {
    for (const Ref<CharacterPart>& part : character.Parts()) {
      if (part->Self().Name() == name) return part;
    }
    return {};
  }
  static Vec3 PelvisOf(const Character& character) { return character.RagdollRig().Muscles()[0].Object().Position(); }
  // A bullet of `amount` at the part, as a gun would send it.
  static world::DamageArgs Bullet(CharacterPart& part, float amount, Ref<Object> sender = {}) {
    return world::DamageArgs(amount, sender, part.Self().Position(), world::HitType::RayCast, {}, {-1, 0, 0});
  }

 private:
  uint32_t _madeCharacters = 0;
};

}  // namespace cast
