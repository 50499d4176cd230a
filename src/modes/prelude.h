#pragma once

#include "meta/prelude.h"

namespace modes {
using namespace meta;
}
