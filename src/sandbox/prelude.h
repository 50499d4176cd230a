#pragma once

#include "world/prelude.h"

namespace sandbox {
using namespace cast;
}
