/*
 * Maps a struck body part, and optionally its material, to a damage factor.
 */
#include "world/damage/damage_multiplayer.h"

namespace world {

float DamageMultiplayer::GetMultiplier(PartType part) {
  if (part == PartType::Head) return 6;
  if (part == PartType::Legs) return 0.7f;
  return 1;
}

// A metal head gives 2 * 0.25 = 0.5, below plain meat.
float DamageMultiplayer::GetMultiplier(PartType part, PartMaterial material) {
  const float factor = part == PartType::Head ? 2.0f : part == PartType::Legs ? 0.7f : 1.0f;
  return material == PartMaterial::Metal ? factor * 0.25f : factor;
}

}  // namespace world
