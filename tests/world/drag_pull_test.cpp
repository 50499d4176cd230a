#include <fmt/core.h>
#include <gtest/gtest.h>

#include "engine/content/node.h"
#include "support/world_test.h"

namespace world {
namespace {

using namespace engine;

using DragPull = WorldTest;

// The pull is renewed every physics step, and is strongest at half speed; a force past the line would throw the body
// ever farther past the finger there, so such content is refused when it is read.
TEST_F(DragPull, AForceThePhysicsStepCannotFollowIsRefused) {
  struct Case {
    const char* drag;
    float strongestFollowed;
    float tooStrong;
  };
  for (const Case& drag :
       {Case{"PhysicDrag", 800, 810}, Case{"MultiTouchDrag", 2000, 2010}, Case{"RotateMultiDrag", 2000, 2010}}) {
    const auto copy = [&](float force) {
      return Make(fmt::format(R"({{"components": {{"Rigidbody": {{"mass": 5}}, "BoxCollider": {{"size": 1}},
                                   "{}": {{"_forceAmount": {}}}}}}})",
                              drag.drag, force));
    };
    EXPECT_NO_THROW(copy(drag.strongestFollowed)) << drag.drag;
    EXPECT_THROW(copy(drag.tooStrong), ContentError) << drag.drag;
  }
}

}  // namespace
}  // namespace world
