#pragma once

#include "characters/character_test.h"
#include "combat/weapons/c4_weapon.h"
#include "combat/weapons/claymore.h"
#include "combat/weapons/explosion_weapon.h"
#include "combat/weapons/snap.h"

namespace cast {

// The people's yard with explosives made by template name and held still unless `loose`.
class BlastTest : public CharacterTest {
 protected:
  template <class T = ExplosionWeapon>
  Ref<T> Explosive(std::string_view kind, Vec3 position, bool loose = false) {
    const std::string body = loose ? "" : R"(, "components": {"Rigidbody": {"kinematic": true}})";
    return Make(fmt::format(R"({{"extends": "weapons/{}"{}}})", kind, body), {.Position = position})
        ->GetInChildren<ExplosionWeapon>()
        .template As<T>();
  }

  // Which of the limbs that can come off are gone.
  static std::vector<std::string> Severed(const Character& character) {
    std::vector<std::string> names;
    for (const std::string_view name : {"Head", "UpperArmL", "UpperArmR", "ThighL", "ThighR"}) {
      if (PartNamed(character, name)->Disconnected) names.emplace_back(name);
    }
    return names;
  }
};

}  // namespace cast
