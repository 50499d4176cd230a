#include "engine/content/content.h"
#include "support/world_test.h"

namespace engine {
namespace {

using ShippedContent = WorldTest;

TEST_F(ShippedContent, EveryFileLoadsAndLinks) {
  Content& content = World::Current().Files();
  for (const std::string& path : content.Paths()) {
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

}  // namespace
}  // namespace engine
