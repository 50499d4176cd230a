#include "app/cheat_panel.h"
#include "engine/container/scope_root.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/world.h"
#include "support/world_test.h"
#include "world/paint/paint_link.h"

namespace app {
namespace {

using GreenBlood = engine::WorldTest;

// The cheat turns every spray and stream of blood green with the paint, and back again; the switch is the run's, so
// a scene loaded later paints as the switch stands then, and the shipped colours are never written.
TEST_F(GreenBlood, TheCheatSwitchesThePaintAndTheSpraysOfEverySceneTogether) {
  engine::Template("app/project").Instantiate();
  engine::World::Current().LoadScene("Sandbox");
  RunFrames(2);
  CheatSettings& cheats = SceneScope()->Get<CheatSettings>();
  const auto sprays = engine::LoadAsset<engine::ParticleColors>("data/green_blood");
  const auto paint = engine::LoadAsset<world::PaintData>("data/paint");
  const auto painter = [&] { return SceneScope()->Find<world::PaintLink>(); };
  ASSERT_TRUE(painter());
  for (const bool on : {true, false}) {
    cheats.ChangeBloodColor(on);
    EXPECT_EQ(engine::SystemOf<engine::ParticleSwaps>().IsOn(*sprays), on);
    EXPECT_EQ(painter()->IsGreen(), on);
    EXPECT_FALSE(paint->Enabled) << "the shipped paint stays as it was loaded";
  }
  for (const bool on : {true, false}) {
    cheats.ChangeBloodColor(on);
    engine::World::Current().LoadScene("Sandbox");
    RunFrames(2);
    ASSERT_TRUE(painter());
    EXPECT_EQ(painter()->IsGreen(), on) << "a scene loaded with the switch " << (on ? "on" : "off");
  }
}

}  // namespace
}  // namespace app
