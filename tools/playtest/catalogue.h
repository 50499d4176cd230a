#pragma once

// The inventory's items as a script sees them, and the veteran player who has them all.

#include "state.h"

namespace playtest {

// The `catalogue` key: every item of the inventory's tabs, in tab and group order: `id`, `kind` (`character`,
// `weapon`, `object`), `class` (of what the sandbox makes for it; null outside the sandbox) and `unlocked`.
Json Catalogue();
// Every item unlocked and every first-use hint seen, in the preferences the running game reads.
void MakeVeteran();

}  // namespace playtest
