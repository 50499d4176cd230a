#pragma once

// The sandbox's entities as a script sees them: the repository's list, the labels a script gives them, and the
// set-up shortcuts that make, remove and wake them without a finger.

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "state.h"

namespace playtest {

class Player;

// The `entities` key: characters, then objects, then weapons, each in the order they joined.
Json Entities(Player& player);
// What `@LABEL` reads. Throws Failure for a label the script never gave.
Json Labelled(Player& player, const std::string& label);
// The world point of `@LABEL` (its main body) or of `@LABEL/NAME`. Throws Failure when it is gone or has no NAME.
engine::Vec3 LabelledPoint(Player& player, const std::string& label, const std::string& part);

// Makes the thing through the sandbox's own factory, its kind found by id; a character stands with its feet at
// `at`. Throws Failure when the scene has no factory or the id is unknown.
void Spawn(Player& player, const std::string& id, engine::Vec2 at, bool facingRight,
           const std::optional<std::string>& label);
// Throws Failure when the labelled thing is gone already, unless `unlessGone`.
void Remove(Player& player, const std::string& label, bool unlessGone);
// Every entity when `label` is empty. Throws Failure when the labelled entity has no AI switch.
void SwitchAi(Player& player, const std::string& label, bool on);
// Every character when `label` is empty: it walks, or stops, as its walk button has it, and it dies at once, as a
// fatal hit leaves it. Throws Failure when the labelled entity is no character.
void SetWalking(Player& player, const std::string& label, bool on);
void Kill(Player& player, const std::string& label);

}  // namespace playtest
