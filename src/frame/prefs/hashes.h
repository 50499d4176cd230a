/*
 * Holds compile-time ids for animator parameters and surface properties, so that callers share one
 * constant instead of repeating a name. The quoted text, not the constant's own name, must match
 * the asset letter for letter, and the compiler cannot notice a mismatch.
 */
#pragma once

// Ids made once from fixed names: the animator parameters that the cast's controllers must define, and the
// surface properties that painting and glowing parts write.

#include <cstdint>
#include <string_view>

#include "engine/animation/animator_controller.h"

namespace frame {

namespace AHash {
using engine::AnimatorId;
inline constexpr AnimatorId Attack1{"Attack1"};
inline constexpr AnimatorId Walk{"Walk"};
inline constexpr AnimatorId Jump{"Jump"};
inline constexpr AnimatorId Idle{"Idle"};
inline constexpr AnimatorId IsMoving{"IsMoving"};
inline constexpr AnimatorId Attack{"Attack"};
inline constexpr AnimatorId HeavyAttack{"HeavyAttack"};
inline constexpr AnimatorId Combo{"Combo"};
inline constexpr AnimatorId AttackSpeed{"AttackSpeed"};
inline constexpr AnimatorId Death{"Death"};
inline constexpr AnimatorId Dance{"Dance"};
inline constexpr AnimatorId Sitting{"Sitting"};
inline constexpr AnimatorId Alarm{"Alarm"};
inline constexpr AnimatorId Crawl{"Crawl"};
inline constexpr AnimatorId Impact{"Impact"};
inline constexpr AnimatorId Fire{"Fire"};
// Died, Dead and Death are three separate parameters, so one cannot stand in for another.
inline constexpr AnimatorId Died{"Died"};
inline constexpr AnimatorId Dead{"Dead"};
// The parameter is called GetDamage in the controllers, unlike the constant.
inline constexpr AnimatorId Damage{"GetDamage"};
inline constexpr AnimatorId StableImpact{"StableImpact"};
inline constexpr AnimatorId MeleeAttack{"MeleeAttack"};
inline constexpr AnimatorId Moving{"Moving"};
inline constexpr AnimatorId MoveBackward{"MoveBackward"};
inline constexpr AnimatorId Climb{"Climb"};
inline constexpr AnimatorId SpeedBoost{"SpeedBoost"};
inline constexpr AnimatorId MouseOpen{"MouseOpen"};
inline constexpr AnimatorId Hide{"Hide"};
inline constexpr AnimatorId Hello{"Hello"};
inline constexpr AnimatorId HeavyImpact{"HeavyImpact"};
inline constexpr AnimatorId Punch{"Punch"};
// Here too the text differs from the constant: the parameter is InStun.
inline constexpr AnimatorId Stun{"InStun"};
inline constexpr AnimatorId WalkSpeed{"WalkSpeed"};
inline constexpr AnimatorId DanceSpeed{"DanceSpeed"};
inline constexpr AnimatorId StunSpeed{"StunSpeed"};
}  // namespace AHash

// A surface property's id: the same hash of its name wherever it is made.
struct ShaderPropertyId {
  uint32_t Value = 0;

  // Explicit, so plain text never turns into an id unnoticed. The hash is shared with animator
  // ids, but the separate type keeps the two from being mixed up.
  constexpr explicit ShaderPropertyId(std::string_view name) : Value(engine::AnimatorId::Hash(name)) {}
  // Compares hashes, so sorted ids do not follow the alphabetical order of their names.
  auto operator<=>(const ShaderPropertyId&) const = default;
};

namespace ShHash {
// The leading underscore is part of the hashed name.
inline constexpr ShaderPropertyId MainTex{"_MainTex"};
inline constexpr ShaderPropertyId EmissionMap{"_EmissionMap"};
inline constexpr ShaderPropertyId Emission{"_Emission"};
inline constexpr ShaderPropertyId EmissionColor{"_EmissionColor"};
}  // namespace ShHash

}  // namespace frame
