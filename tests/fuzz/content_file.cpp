// A content file laid over the shipped ones (--content): read, composed over a base and its variables filled in,
// or refused with a ContentError that names the file. Nothing else may come out of it.

#include "engine/content/content.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  engine::Content content({});
  content.Add("base", R"({"vars": {"size": 2}, "components": {"Box": {"size": "$size"}}, "children": {"Arm": {}}})");
  content.Add("fuzzed", std::string(fuzz::AsText(data, size)));
  try {
    content.Read("fuzzed");
  } catch (const engine::ContentError& error) {
    if (!std::string_view(error.what()).starts_with("fuzzed.json") &&
        !std::string_view(error.what()).starts_with("base.json"))
      fuzz::Broken(error.what());
  }
  return 0;
}
