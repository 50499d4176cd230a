#pragma once

// What a body part is made of, and the damage factors by part that the damage strategies weigh a hit with.

#include "world/messages/bus_messages.h"

namespace world {

// The hit sound, effect and damage factor follow it.
enum class PartMaterial { Meat = 0, Metal = 1 };

namespace DamageMultiplayer {
// Head 6, legs 0.7, anything else 1.
float GetMultiplier(PartType part);
// Head 2, legs 0.7, anything else 1; a quarter of that on metal.
float GetMultiplier(PartType part, PartMaterial material);
}  // namespace DamageMultiplayer

}  // namespace world
