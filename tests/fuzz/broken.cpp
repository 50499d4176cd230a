/*
 * Prints a message to stderr, then ends the process with abort.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz_input.h"

namespace fuzz {

void Broken(std::string_view what) {
  // The length goes along because a view need not end in a null.
  std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace fuzz
