#include <filesystem>

#include "engine/paint/decal_style.h"
#include "engine/paint/decals.h"
#include "engine/paint/scorch.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/scenery.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/world.h"
#include "support/drawing_test.h"

namespace engine {
namespace {

// A camera at eye height looking over a grey floor, lit plainly.
constexpr std::string_view kStage = R"({
  "children": {
    "Camera": {"position": [0, 1, -10], "rotation": [10, 0, 0], "components": {"Camera": {"_horizon": "#88AADD", "_zenith": "#88AADD"}}},
    "Sun": {"components": {"Lighting": {"_shadowStrength": 0, "_hazeStart": 500, "_hazeEnd": 600}}},
    "Floor": {"position": [0, -0.5, 0], "components": {"Shape": {"_size": [40, 1, 40], "_color": "#808080"}, "BoxCollider": {"size": [40, 1, 40]}}},
    "Tile": {"position": [-1.5, 0.05, -5], "components": {"Shape": {"_size": [1, 0.1, 1], "_color": "red", "_gloss": 0}}}
  }
})";

class PaintDrawing : public DrawingTest {
 protected:
  void SetUp() override {
    Make(std::string(kStage));
    Write("test/disc", R"({"type": "DecalStyle", "color": "red", "size": [1, 1], "stretch": [1, 1], "lobes": 0,
                           "droplets": 0, "gloss": 0})");
    RunFrames(1);
    Drawing().SetQuality(Quality::Low);
  }
  static Ref<SceneObject> Find(std::string_view path) {
    for (SceneObject* root : World::Current().Graph().Roots())
      if (const Ref<SceneObject> found = root->Find(path)) return found;
    return {};
  }
  Vec2 OnScreen(Vec3 point) { return *SystemOf<Scenery>().MainCamera()->WorldToScreen(point); }
};

// Lit as the top of a red tile beside it is, so it faces up as the floor does.
TEST_F(PaintDrawing, ASplatShowsOnTheFloorLitAsTheFloorIs) {
  const Vec3 spot(0, 0, -5);
  const Image before = DrawFrame();
  // Screen pixels count from the bottom, pictures' rows from the top.
  const auto at = [&](const Image& image, Vec3 point) {
    const Vec2 pixel = OnScreen(point);
    return Pixel(image, static_cast<int>(pixel.x), kHeight - 1 - static_cast<int>(pixel.y));
  };
  const Color bare = at(before, spot);
  EXPECT_TRUE(std::abs(bare.R - bare.B) < 0.06f) << "grey floor before";
  ASSERT_TRUE(SystemOf<Decals>().Project(*LoadAsset<DecalStyle>("test/disc"), spot + kUp * 0.2f, -kUp));
  RunFrames(3);
  const Image after = DrawFrame();
  const Color splat = at(after, spot), tile = at(after, {-1.5f, 0.1f, -5});
  EXPECT_GT(splat.R, 2 * splat.G) << "red";
  EXPECT_TRUE(Near(splat, tile, 16)) << splat.R << " " << splat.G << " " << splat.B;
}

TEST_F(PaintDrawing, HundredsOfSplatsCostAFewDrawCalls) {
  DrawFrame();
  const int before = Drawing().LastScene().DrawCalls;
  const Asset<DecalStyle> blood = LoadAsset<DecalStyle>("paint/blood");
  for (int i = 0; i < 200; ++i)
    SystemOf<Decals>().Project(*blood, {(i % 20) * 0.4f - 4, 0.3f, (i / 20) * 0.4f - 6}, -kUp);
  RunFrames(3);
  DrawFrame();
  // Every disc is a cylinder, which takes a call at each of its levels of detail.
  EXPECT_LE(Drawing().LastScene().DrawCalls, before + 3);
  EXPECT_GE(Drawing().LastScene().Shapes, 200 * 2);
}

// Not a check but a picture to look at: TUMBLEYARD_SHOTS=folder saves paint on the yard's floor and crates.
TEST_F(PaintDrawing, SavesAPictureOfTheYardWhenAsked) {
  const char* folder = std::getenv("TUMBLEYARD_SHOTS");
  if (!folder) GTEST_SKIP() << "set TUMBLEYARD_SHOTS to a folder to save the yard";
  World::Current().LoadScene("Yard");
  RunFor(4);
  Decals& decals = SystemOf<Decals>();
  const auto style = [](const char* path) { return LoadAsset<DecalStyle>(path); };
  for (const Ref<SceneObject>& crate : {Find("Crates/Low"), Find("Crates/LowRight")}) {
    for (int i = 0; i < 3; ++i)
      decals.Project(*style(i == 0 ? "paint/wound" : "paint/blood"),
                     crate->Position() + Vec3(-0.25f + 0.25f * i, 0.1f * i - 0.1f, -0.8f), kForward);
  }
  decals.Project(*style("paint/blood"), {-0.4f, 0.3f, -1}, -kUp);
  decals.Project(*style("paint/blood"), {0.3f, 0.3f, -1.6f}, -kUp);
  decals.Project(*style("paint/oil"), {-3, 0.3f, -0.5f}, -kUp);
  decals.Project(*style("paint/scorch"), {4, 0.3f, -1.2f}, -kUp);
  decals.Project(*style("paint/blood"), {5.2f, 0.3f, -1.8f}, -kUp, Color{0.48f, 0.82f, 0.28f, 1});
  decals.Project(*style("paint/blood"), {-1.5f, 0.5f, -1.3f}, kForward);
  Scorch(*Find("Crates/High"), 0.8f);
  RunFrames(3);
  Drawing().SetQuality(Quality::High);
  Drawing().DrawScene(1280, 720);
  EXPECT_TRUE(Drawing().Screenshot(1280, 720).SavePng(std::filesystem::path(folder) / "paint.png"));
  // And from close by, where the splats' outlines show.
  Find("Camera")->SetPosition({1.2f, 1.5f, -5});
  Drawing().DrawScene(1280, 720);
  EXPECT_TRUE(Drawing().Screenshot(1280, 720).SavePng(std::filesystem::path(folder) / "paint_close.png"));
}

}  // namespace
}  // namespace engine
