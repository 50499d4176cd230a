#pragma once

#include "frame/prelude.h"

namespace world {
using namespace frame;
}

// The namespace that characters, combat and units share.
namespace cast {
using namespace world;
}
