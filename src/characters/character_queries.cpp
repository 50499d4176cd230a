/*
 * Measures a character at its animated body and tests its side as a mask, so All (31) also counts
 * as a titan.
 */
#include "characters/character_queries.h"

#include "characters/character.h"

namespace cast {

engine::Vec3 PositionOf(const Character& character) { return character.CharacterTarget().Position(); }

bool IsTitan(const Character& character) { return engine::HasAny(character.CharacterTeam, TeamTypes::Titan); }

}  // namespace cast
