/*
 * Runs particle systems in a test world frame by frame and judges them mostly by what
 * CollectShapes writes into a ShapeList, where position, tint and size can be read. Systems come
 * from a shipped template or from JSON written in the test. A changed switch or multiplier acts on
 * later emission, so the tests call Play again and run a frame before they read the shapes. The
 * final test needs no frames: it fills a FacingList by hand and measures its vertices.
 */
#include "engine/particles/particle_system.h"

#include <cmath>
#include <memory>
#include <set>

#include "engine/render/facing_list.h"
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
  // The handle itself turns false when its object is destroyed, so it can still be asked after the
  // system is gone. The object must outlast 0.3 s and be removed within the following second.
  EXPECT_TRUE(sparks) << "still burning";
  RunFor(1);
  EXPECT_FALSE(sparks);
}

TEST_F(Particles, AnEffectIsCountedAsPlayedOnceItShowsAndNotWhenPutAwayUnseen) {
  // Copies the names into a vector so that the comparison covers order and repeats.
  const auto played = [] {
    const auto& names = SystemOf<PlayedEffects>().Names();
    return std::vector<std::string>(names.begin(), names.end());
  };
  // Made ahead of need and put away at once, as a pool does.
  Template("effects/sparks").Instantiate()->SetActive(false);
  const Ref<SceneObject> sparks = Template("effects/sparks").Instantiate();
  RunFrames(2);
  // One entry, though two objects were made: the one switched off before any frame ran must not
  // count. Playing the visible one again then adds a second entry.
  EXPECT_EQ(played(), std::vector<std::string>{"sparks"});
  sparks->Get<ParticleSystem>()->Play();
  RunFrames(1);
  EXPECT_EQ(played(), (std::vector<std::string>{"sparks", "sparks"}));
}

TEST_F(Particles, TheFloorStopsThemAndEachHitIsTold) {
  // With no starting speed, gravity alone brings the particles down from around height 1. A bounce
  // of 0 leaves them lying after the first hit, and a life of 3 s outlasts the 1.5 s run, so 30
  // particles give exactly 30 hits.
  const Ref<SceneObject> source = Make(R"({"components": {"ParticleSystem": {
    "_bursts": [{"count": 30}], "_shape": "Sphere", "_speed": [0, 0], "_lifetime": [3, 3], "_floor": true, "_bounce": 0
  }}})",
                                       {.Position = Vec3(0, 1, 0)});
  int hits = 0;
  source->Get<ParticleSystem>()->Collided().Subscribe(*source, [&](const ParticleHit& hit) {
    ++hits;
    EXPECT_NEAR(hit.Point.y, 0, 1e-4f);
    // The floor here is the system's own _floor setting at height 0, so a hit on it names no
    // collider.
    EXPECT_FALSE(hit.Collider);
  });
  RunFor(1.5f);
  EXPECT_EQ(hits, 30);
  ShapeList shapes;
  source->Get<ParticleSystem>()->CollectShapes(shapes);
  for (const ShapeInstance& shape : shapes.Items()) EXPECT_GE(shape.Transform[3].y, 0);
}

TEST_F(Particles, ARateEmitsSteadilyAndLocalParticlesMoveWithTheirObject) {
  // 30 a second for one second, with lives of 5 s so that none has died, gives 30; the tolerance
  // of 1 allows for where the frames fall.
  const Ref<SceneObject> source = Make(R"({"components": {"ParticleSystem": {
    "_rate": 30, "_duration": 1, "_looping": true, "_speed": [0, 0], "_gravity": 0, "_lifetime": [5, 5],
    "_worldSpace": false
  }}})");
  RunFor(1);
  EXPECT_NEAR(source->Get<ParticleSystem>()->Count(), 30, 1);
  // No frame runs between the move and the collecting, so the object's new position must be
  // applied when shapes are collected, not when particles are stepped.
  source->SetPosition({5, 0, 0});
  ShapeList shapes;
  source->Get<ParticleSystem>()->CollectShapes(shapes);
  ASSERT_FALSE(shapes.Items().empty());
  EXPECT_NEAR(shapes.Items().front().Transform[3].x, 5, 1e-4f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A burst of red bits that hang where they are born, and turn green while the shipped swap is on.
constexpr std::string_view kSpray = R"({"components": {"ParticleSystem": {
  "_bursts": [{"count": 12}], "_playOnEnable": false, "_speed": [0, 0], "_gravity": 0, "_lifetime": [5, 5],
  "_colorA": "red", "_swap": "data/green_blood"
}}})";

// The owner of a swap's switch, as the game's cheats are.
struct SwapSwitch final : Object, IParticleSwapSwitch {
  // The colours asked about are ignored: one flag answers for all.
  bool IsSwapped(const ParticleColors&) const override { return On; }
  bool On = false;
};

TEST_F(Particles, ASwitchedOnColourSwapRecoloursWhatIsEmittedFromThenOnUntilItsOwnerGoes) {
  const Ref<SceneObject> spray = Make(std::string(kSpray));
  const Ref<ParticleSystem> system = spray->Get<ParticleSystem>();
  // Holds false if something red is in flight and true if something green is, so a set of both
  // means a mixture.
  const auto colours = [&] {
    ShapeList shapes;
    system->CollectShapes(shapes);
    std::set<bool> green;
    for (const ShapeInstance& shape : shapes.Items()) green.insert(shape.Look.Tint.G > shape.Look.Tint.R);
    return green;
  };
  // Held by pointer so that the test can end the owner's life midway. SetSwitch gets only a raw
  // pointer and ownership stays here, so the swaps must notice when the owner is gone.
  auto owner = std::make_unique<SwapSwitch>();
  SystemOf<ParticleSwaps>().SetSwitch(owner.get());
  system->Play();
  RunFrames(1);
  EXPECT_EQ(colours(), (std::set<bool>{false}));
  owner->On = true;
  system->Play();
  RunFrames(1);
  EXPECT_EQ(colours(), (std::set<bool>{false, true})) << "what flew before keeps its colour";
  // The switch went with its owner: nothing is swapped any more.
  owner.reset();
  // Without this, green bits of the second burst, which live 5 s, would still be in the set.
  system->Clear();
  system->Play();
  RunFrames(1);
  EXPECT_EQ(colours(), (std::set<bool>{false}));
}

TEST_F(Particles, PiecesAreThrownAtTheirOwnSizeAndColourUntilTheSystemIsSwitchedOff) {
  const Ref<SceneObject> spray = Make(std::string(kSpray));
  const Ref<ParticleSystem> system = spray->Get<ParticleSystem>();
  const Color amber = Color(1, 0.7f, 0.15f, 1), cream = Color(0.96f, 0.93f, 0.87f, 1);
  system->SetPieces({{Vec3(0.3f, 0.1f, 0.1f), amber, 0.02f}, {Vec3(0.1f, 0.4f, 0.1f), cream, 0.05f}});
  system->Play();
  RunFrames(1);
  ShapeList shapes;
  system->CollectShapes(shapes);
  ASSERT_EQ(shapes.Items().size(), 12u);
  // Size and tint must come from the same piece: amber with the wide one, cream with the tall one.
  // The exact tints also show that the system's own red is not mixed in.
  for (const ShapeInstance& shape : shapes.Items()) {
    const bool first = shape.Look.Tint == amber;
    EXPECT_TRUE(first || shape.Look.Tint == cream);
    EXPECT_EQ(shape.Size, first ? Vec3(0.3f, 0.1f, 0.1f) : Vec3(0.1f, 0.4f, 0.1f));
  }
  // Switching off drops the pieces. Switching on does not start this system, as _playOnEnable is
  // false, hence the Play.
  spray->SetActive(false);
  spray->SetActive(true);
  system->Play();
  RunFrames(1);
  shapes.Clear();
  system->CollectShapes(shapes);
  ASSERT_FALSE(shapes.Items().empty());
  // Equal sides mean a plain bit, since neither piece has them.
  EXPECT_EQ(shapes.Items().front().Size, Vec3(shapes.Items().front().Size.x)) << "plain bits again";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A shock ring's bits: sized 0.1, stretched by the game along x and y for each blow.
TEST_F(Particles, StartSizeMultipliersStretchWhatIsEmittedFromThenOnAndClearEmptiesTheSystem) {
  const Ref<SceneObject> ring = Make(R"({"components": {"ParticleSystem": {
    "_bursts": [{"count": 6}], "_playOnEnable": false, "_speed": [0, 0], "_gravity": 0, "_lifetime": [5, 5],
    "_size": [0.1, 0.1], "_cornerRadius": 0.5
  }}})");
  const Ref<ParticleSystem> system = ring->Get<ParticleSystem>();
  const auto sizes = [&] {
    ShapeList shapes;
    system->CollectShapes(shapes);
    // Sizes in whole hundredths, so that rounding errors do not split one size into two: 0.1 times
    // 40 is 4, stored as 400.
    std::set<std::pair<int, int>> seen;
    for (const ShapeInstance& shape : shapes.Items()) {
      EXPECT_FLOAT_EQ(shape.Size.z, shape.Size.x) << "a shape's depth goes with its width";
      seen.insert({static_cast<int>(std::round(shape.Size.x * 100)), static_cast<int>(std::round(shape.Size.y * 100))});
    }
    return seen;
  };
  system->SetStartSizeXMultiplier(40);
  system->SetStartSizeYMultiplier(20);
  system->Play();
  RunFrames(1);
  EXPECT_EQ(sizes(), (std::set<std::pair<int, int>>{{400, 200}}));
  system->SetStartSizeXMultiplier(56);
  system->SetStartSizeYMultiplier(56);
  system->Play();
  RunFrames(1);
  EXPECT_EQ(sizes(), (std::set<std::pair<int, int>>{{400, 200}, {560, 560}})) << "those born before keep theirs";

  system->Stop();
  system->Clear();
  EXPECT_EQ(system->Count(), 0);
  RunFrames(2);
  EXPECT_EQ(system->Count(), 0) << "stopped and cleared, it stays empty";
  // Play brings the burst back, and only six are counted because nothing was left from before.
  system->Play();
  RunFrames(1);
  EXPECT_EQ(system->Count(), 6);
  system->Clear();
  EXPECT_EQ(system->Count(), 0) << "clearing leaves it playing, with its burst spent";
  EXPECT_TRUE(system->IsPlaying());

  system->SetStartSizeXMultiplier(-3);
  EXPECT_EQ(system->StartSizeMultiplier().x, 0) << "a size is never negative";
}

TEST_F(Particles, AStretchedSpriteIsAnOvalOfItsWidthAndHeight) {
  FacingList list(Vec3(0, 0, -10), Vec3(1, 0, 0), Vec3(0, 1, 0));
  list.Sprite(Vec3(), Vec2(4, 2), Color(1, 1, 1, 1), 0.5f);
  // The sprite is centred on the origin and its axes are x and y, so twice the farthest vertex
  // along each is its full width and height.
  float width = 0, height = 0;
  for (const FacingVertex& vertex : list.Vertices()) {
    width = std::max(width, std::abs(vertex.Position.x) * 2);
    height = std::max(height, std::abs(vertex.Position.y) * 2);
  }
  EXPECT_FLOAT_EQ(width, 4);
  EXPECT_FLOAT_EQ(height, 2);
}

}  // namespace
}  // namespace engine
