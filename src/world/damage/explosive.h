#pragma once

// Marks what may go off: units keep their heads in while one lies near.

#include "engine/core/object.h"

namespace world {

class IExplosive : public engine::Interface {};

}  // namespace world
