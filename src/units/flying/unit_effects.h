#pragma once

// The pieces and effects that units shed as they are hurt. Each is a task to run on the unit itself: when the unit
// is destroyed the task is unwound and takes its piece or effect with it, so nothing is left behind in the yard.

#include <string>

#include "engine/tasks/task.h"
#include "world/damage/damage_args.h"

namespace engine {
class SceneObject;
}

namespace frame {
class IVFXFactory;
}

namespace cast {

using namespace engine;

// A piece that breaks off `unit`: it leaves its parent where it stands, tumbles to random angles over a second
// while it falls from `velocity` (units a second) under gravity to the floor, y = 0, lies there five seconds and
// goes back under the unit, hidden. If the unit goes first, the piece goes with it.
Task<> HandlePart(Ref<SceneObject> unit, Ref<SceneObject> piece, Vec3 velocity);
// The same, flung off in a random direction at up to five units a second, as every unit sheds its pieces.
Task<> FlingPart(Ref<SceneObject> unit, Ref<SceneObject> piece);

// Where a hit-scan bullet struck (a hit of exactly RayCast), a pooled effect of that name stuck to the collider
// it struck and facing out along the hit's normal, for the effect's own duration; then it goes back to the pool,
// also when the task is cut short. Nothing for an empty name or when the pool has none to spare.
Task<> StrikeEffect(Ref<frame::IVFXFactory> pool, std::string name, world::DamageArgs args);

}  // namespace cast
