#include "frame/data/tuning_data.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "engine/content/node.h"
#include "support/world_test.h"

namespace frame {
namespace {

using namespace engine;

using SphereCastTables = WorldTest;

// The cast's radius is the zoom's share of SphereCastRadius, clamped between the least and the most: a least above
// the most, or a negative radius, leaves nothing sensible to clamp to, so a tap's and a drag's tables refuse them.
TEST_F(SphereCastTables, RadiiThatCannotBeClampedBetweenAreRefused) {
  struct Case {
    const char* fields;
    bool loads;
  };
  int tried = 0;
  for (const char* type : {"DragData", "SelectionSettings"}) {
    for (const Case& c : {Case{R"("SphereCastMinRadius": 0.2, "SphereCastMaxRadius": 0.2)", true},
                          Case{R"("SphereCastMinRadius": 0.7, "SphereCastMaxRadius": 0.6)", false},
                          Case{R"("SphereCastRadius": -0.1)", false}, Case{R"("SphereCastMinRadius": -0.1)", false}}) {
      const std::string path = fmt::format("test/{}_{}", type, tried++);
      Write(path, fmt::format(R"({{"type": "{}", {}}})", type, c.fields));
      if (c.loads) {
        EXPECT_NO_THROW(LoadAnyAsset(path)) << type << " " << c.fields;
      } else {
        EXPECT_THROW(LoadAnyAsset(path), ContentError) << type << " " << c.fields;
      }
    }
  }
}

}  // namespace
}  // namespace frame
