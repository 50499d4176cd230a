#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content.h"
#include "engine/content/node.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// However deep a file nests, and whichever step would walk it first, the answer is the same clear refusal.
TEST(ContentLimits, ADeeplyNestedFileIsRefusedByNameAtAnyDepth) {
  for (const int depth : {200, 20'000, 50'000}) {
    SCOPED_TRACE(depth);
    Content content({});
    content.Add("base", R"({"size": 1})");
    // Laid over a base, so that the nesting is merged into it, and alone.
    content.Add("layered", R"({"extends": "base", "deep": {"list": )" + Nested(depth) + "}}");
    content.Add("alone", R"({"deep": )" + Nested(depth) + "}");
    for (const std::string_view path : {"layered", "alone"}) {
      try {
        content.Read(path);
        ADD_FAILURE() << path << " was read";
      } catch (const ContentError& error) {
        EXPECT_EQ(std::string(error.what()),
                  fmt::format("{}.json: it nests {{ ... }} or [ ... ] deeper than 128", path));
      }
    }
  }
  Content content({});
  content.Add("honest", R"({"deep": )" + Nested(100) + "}");
  EXPECT_NO_THROW(content.Read("honest"));
}

TEST(ContentLimits, AnOverlargeFileIsRefusedUnread) {
  const fs::path folder = fs::temp_directory_path() / fmt::format("content-limits-{}", ::getpid());
  fs::create_directories(folder);
  std::ofstream(folder / "huge.json") << R"({"text": ")" << std::string(5 * 1024 * 1024, 'x') << R"("})";
  Content content({folder});
  EXPECT_THROW(content.Read("huge"), ContentError);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace engine
