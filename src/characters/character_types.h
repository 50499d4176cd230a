#pragma once

// The small enumerations of the cast.

#include "engine/core/names.h"
#include "engine/ragdoll/puppet.h"
#include "world/damage/damage_multiplayer.h"
#include "world/messages/bus_messages.h"

namespace cast {

using world::PartType;

// A character's side, and the mask of sides an AI goes for.
enum class TeamTypes { None = 0, Defaults = 1, Monsters = 2, Zorbin = 4, Rivvok = 8, Titan = 16, All = 31 };
FLAG_OPERATORS(TeamTypes)

// The kind of body; the damage strategies choose their reactions by it.
enum class CharacterType { Default = 0, Heavy = 1, Wuss = 2, Monster = 3 };

using world::PartMaterial;

// Puppet: pinned to the animation; Unpinned: limp, as while dragged; GetUp: getting up.
using RagdollState = engine::PuppetState;

}  // namespace cast
