// prefs.json as the player may have edited it: whatever it holds, what is read writes back to the same values.

#include "engine/platform/preferences.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  using engine::Preferences;
  const auto values = Preferences::Decode(fuzz::AsText(data, size));
  if (!values) return 0;
  const auto again = Preferences::Decode(Preferences::Encode(*values));
  if (again != values) fuzz::Broken("preferences read from a file do not survive being written and read again");
  return 0;
}
