#pragma once

#include "meta/prelude.h"

namespace app {
using namespace meta;
}
