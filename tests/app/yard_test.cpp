#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_graph.h"
#include "support/world_test.h"

namespace engine {
namespace {

using Yard = WorldTest;

// The crates of the test yard start in the air, one above another: they must land, stack and come to rest.
TEST_F(Yard, CratesFallStackAndSleep) {
  ASSERT_TRUE(World::Current().LoadScene("Yard"));
  RunFrames(1);
  const Ref<SceneObject> crates = World::Current().Graph().Roots().back()->Find("Crates");
  ASSERT_TRUE(crates);
  RunFor(6);

  float highest = 0;
  for (const Ref<Rigidbody>& crate : crates->GetAllInChildren<Rigidbody>()) {
    EXPECT_TRUE(crate->IsSleeping()) << crate->Self().Path();
    highest = std::max(highest, crate->Self().Position().y);
  }
  // Three crates of 0.9 on the floor side by side would all stand at 0.45: one of them must be on the others.
  EXPECT_NEAR(highest, 1.35f, 0.05f);
}

}  // namespace
}  // namespace engine
