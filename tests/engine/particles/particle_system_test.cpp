#include "engine/particles/particle_system.h"

#include "support/world_test.h"

namespace engine {
namespace {

using Particles = WorldTest;

TEST_F(Particles, ABurstEmitsItsCountAndAOneShotRemovesItsObjectOnceAllHaveDied) {
  const Ref<SceneObject> sparks = Template("effects/sparks").Instantiate({.Position = Vec3(0, 1, 0)});
  const Ref<ParticleSystem> system = sparks->Get<ParticleSystem>();
  RunFrames(1);
  EXPECT_EQ(system->Count(), 24);
  ShapeList shapes;
  system->CollectShapes(shapes);
  EXPECT_EQ(shapes.Items().size(), 24u);
  RunFor(0.3f);
  EXPECT_TRUE(sparks) << "still burning";
  RunFor(1);
  EXPECT_FALSE(sparks);
}

TEST_F(Particles, AnEffectIsCountedAsPlayedOnceItShowsAndNotWhenPutAwayUnseen) {
  const auto played = [] {
    const auto& names = SystemOf<PlayedEffects>().Names();
    return std::vector<std::string>(names.begin(), names.end());
  };
  // Made ahead of need and put away at once, as a pool does.
  Template("effects/sparks").Instantiate()->SetActive(false);
  const Ref<SceneObject> sparks = Template("effects/sparks").Instantiate();
  RunFrames(2);
  EXPECT_EQ(played(), std::vector<std::string>{"sparks"});
  sparks->Get<ParticleSystem>()->Play();
  RunFrames(1);
  EXPECT_EQ(played(), (std::vector<std::string>{"sparks", "sparks"}));
}

TEST_F(Particles, TheFloorStopsThemAndEachHitIsTold) {
  const Ref<SceneObject> source = Make(R"({"components": {"ParticleSystem": {
    "_bursts": [{"count": 30}], "_shape": "Sphere", "_speed": [0, 0], "_lifetime": [3, 3], "_floor": true, "_bounce": 0
  }}})",
                                       {.Position = Vec3(0, 1, 0)});
  int hits = 0;
  source->Get<ParticleSystem>()->Collided().Subscribe(*source, [&](const ParticleHit& hit) {
    ++hits;
    EXPECT_NEAR(hit.Point.y, 0, 1e-4f);
    EXPECT_FALSE(hit.Collider);
  });
  RunFor(1.5f);
  EXPECT_EQ(hits, 30);
  ShapeList shapes;
  source->Get<ParticleSystem>()->CollectShapes(shapes);
  for (const ShapeInstance& shape : shapes.Items()) EXPECT_GE(shape.Transform[3].y, 0);
}

TEST_F(Particles, ARateEmitsSteadilyAndLocalParticlesMoveWithTheirObject) {
  const Ref<SceneObject> source = Make(R"({"components": {"ParticleSystem": {
    "_rate": 30, "_duration": 1, "_looping": true, "_speed": [0, 0], "_gravity": 0, "_lifetime": [5, 5],
    "_worldSpace": false
  }}})");
  RunFor(1);
  EXPECT_NEAR(source->Get<ParticleSystem>()->Count(), 30, 1);
  source->SetPosition({5, 0, 0});
  ShapeList shapes;
  source->Get<ParticleSystem>()->CollectShapes(shapes);
  ASSERT_FALSE(shapes.Items().empty());
  EXPECT_NEAR(shapes.Items().front().Transform[3].x, 5, 1e-4f);
}

}  // namespace
}  // namespace engine
