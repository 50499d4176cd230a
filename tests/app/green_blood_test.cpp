#include "app/cheat_panel.h"
#include "engine/container/scope_root.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/world.h"
#include "support/world_test.h"
#include "world/paint/paint_link.h"

namespace app {
namespace {

using GreenBlood = engine::WorldTest;

// The cheat turns every spray and stream of blood green with the paint, and back again.
TEST_F(GreenBlood, TheCheatSwitchesThePaintAndTheSpraysTogether) {
  engine::Template("app/project").Instantiate();
  engine::World::Current().LoadScene("Sandbox");
  RunFrames(2);
  CheatSettings& cheats = SceneScope()->Get<CheatSettings>();
  const auto sprays = engine::LoadAsset<engine::ParticleColors>("data/green_blood");
  const auto paint = engine::LoadAsset<world::PaintData>("data/paint");
  const engine::Ref<world::PaintLink> painter = SceneScope()->Find<world::PaintLink>();
  ASSERT_TRUE(painter);
  for (const bool on : {true, false}) {
    cheats.ChangeBloodColor(on);
    EXPECT_EQ(sprays->On, on);
    EXPECT_EQ(paint->Enabled, on);
    EXPECT_EQ(painter->IsGreen(), on);
  }
}

}  // namespace
}  // namespace app
