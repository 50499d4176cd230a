/*
 * Loads everything the content lists and proves that values outside their allowed ranges are
 * turned away. Both tests rely on ContentError: in the first it marks a broken file, in the second
 * it is the expected outcome and its text must name the broken rule.
 */
#include "engine/content/content.h"
#include "support/world_test.h"

namespace engine {
namespace {

using ShippedContent = WorldTest;

TEST_F(ShippedContent, EveryFileLoadsAndLinks) {
  Content& content = World::Current().Files();
  for (const std::string& path : content.Paths()) {
    // The catch sits inside the loop, so one broken file is reported and the remaining paths are
    // still tried. Another type of exception would end the test.
    try {
      if (content.IsAsset(path)) {
        content.LoadAsset(path);
      } else {
        Template(path).InstantiateInert()->Destroy();
      }
    } catch (const ContentError& error) {
      ADD_FAILURE() << error.what();
    }
  }
}

// The cast's tunings that content sets are refused outside their ranges, whichever file they are written in.
TEST_F(ShippedContent, ACastTuningOutsideItsRangeIsRefused) {
  const struct {
    const char* json;
    const char* rule;
  } cases[] = {
      {R"({"extends": "units/zorbin_head", "components": {"ZorbinHead": {"popTime": 0}}})", "pops out or in"},
      {R"({"extends": "units/zorbin_head", "components": {"ZorbinHead": {"stunTilt": 90}}})", "right angle"},
      {R"({"extends": "characters/slim",
           "components": {"CharacterDamageHandler": {"_laserElementalData": {"pieceScale": 1.5}}}})",
       "no bigger than the shapes"},
  };
  for (const auto& broken : cases) {
    try {
      Make(broken.json)->Destroy();
      // Reached only when the template was built without an error.
      ADD_FAILURE() << "taken: " << broken.json;
    } catch (const ContentError& error) {
      EXPECT_NE(std::string(error.what()).find(broken.rule), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace engine
