#pragma once

// A character is measured at its animated root, so the frame's nearest-object search over characters picks the one
// whose body is nearest, as the monsters and flyers choose a target:
//
//   const Ref<Character> target = GetClosest(Self().Position(), _repository->Characters());

#include "frame/utils/scene_queries.h"

namespace cast {

class Character;

using frame::GetClosest;

// Found by the search through the argument's namespace; it wins over the frame's measure of components.
engine::Vec3 PositionOf(const Character& character);
// Of the titans' side, which the units and monsters fight differently.
bool IsTitan(const Character& character);

}  // namespace cast
