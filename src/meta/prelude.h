#pragma once

#include "sandbox/prelude.h"

namespace meta {
using namespace sandbox;
}
