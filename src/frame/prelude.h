#pragma once

#include "engine/prelude.h"

namespace frame {
using namespace engine;
}
