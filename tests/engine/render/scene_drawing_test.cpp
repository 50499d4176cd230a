#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/scenery.h"
#include "engine/render/shape_pass.h"
#include "engine/render/texture.h"
#include "support/drawing_test.h"

namespace engine {
namespace {

// A camera at z = -10 looking at the origin, a grey floor, a red box in the middle and plain white light.
constexpr std::string_view kStage = R"({
  "children": {
    "Camera": {"position": [0, 1, -10], "components": {"Camera": {"_horizon": "#88AADD", "_zenith": "#88AADD"}}},
    "Sun": {"components": {"Lighting": {"_shadowStrength": 0, "_hazeStart": 500, "_hazeEnd": 600}}},
    "Floor": {"position": [0, -0.5, 0], "components": {"Shape": {"_size": [40, 1, 40], "_color": "#808080"}}},
    "Box": {"position": [0, 1, 0], "components": {"Shape": {"_size": [1.5, 1.5, 1.5], "_cornerRadius": 0.2, "_color": "red", "_emissive": 1}}}
  }
})";

class SceneDrawing : public DrawingTest {
 protected:
  void SetUp() override {
    Make(std::string(kStage));
    RunFrames(1);
  }
};

TEST_F(SceneDrawing, SkyAboveFloorBelowAndTheShapeWhereItStands) {
  for (Quality quality : {Quality::Low, Quality::High}) {
    Drawing().SetQuality(quality);
    const Image image = DrawFrame();
    SCOPED_TRACE(EnumName(quality));
    EXPECT_TRUE(Near(Pixel(image, kWidth / 2, 2), Hex(0x88AADD), 20)) << "sky";
    const Color floor = Pixel(image, 10, kHeight - 3);
    EXPECT_TRUE(std::abs(floor.R - floor.B) < 0.06f && floor.R > 0.3f) << "a grey floor, lit";
    // The box is emissive, so it shows its own colour at the centre of the screen, where the camera looks.
    EXPECT_TRUE(Near(Pixel(image, kWidth / 2, kHeight / 2), Hex(0xE5484D), 24));
    EXPECT_TRUE(Near(Pixel(image, kWidth / 4, kHeight / 2), Hex(0x88AADD), 20)) << "beside the box is sky again";
  }
}

TEST_F(SceneDrawing, HighQualitySmoothsEdgesThatLowLeavesHard) {
  // Along a row across the box's edge, Low has only the two colours, High blends them.
  const auto blends = [&](Quality quality) {
    Drawing().SetQuality(quality);
    const Image image = DrawFrame();
    int between = 0;
    for (int x = 0; x < kWidth; ++x) {
      const Color c = Pixel(image, x, kHeight / 2 - 5);
      if (c.R > 0.6f && c.R < 0.85f && c.B > 0.35f && c.B < 0.75f) ++between;
    }
    return between;
  };
  EXPECT_EQ(blends(Quality::Low), 0);
  EXPECT_GT(blends(Quality::High), 0);
  EXPECT_EQ(Drawing().GetQuality(), Quality::High);
}

TEST_F(SceneDrawing, CullsWhatLiesOutOfViewAndKeepsWhatIsIn) {
  Make(R"({"position": [60, 1, 0], "components": {"Shape": {"_size": 1}}})");
  Make(R"({"position": [0, 1, -30], "components": {"Shape": {"_size": 1}}})");
  // Its centre is out of view, but its end reaches in.
  Make(R"({"position": [-12, 1, 0], "components": {"Shape": {"_size": [16, 1, 1]}}})");
  RunFrames(1);
  DrawFrame();
  EXPECT_EQ(Drawing().LastScene().Shapes, 3);
  EXPECT_EQ(Drawing().LastScene().Culled, 2);
}

TEST_F(SceneDrawing, AllShapesOfAKindAndDetailShareOneDrawCall) {
  for (int i = 0; i < 40; ++i)
    Make(fmt::format(R"({{"position": [{}, 3, 0], "components": {{"Shape": {{"_size": 0.2, "_cornerRadius": 0.1}}}}}})",
                     i * 0.1 - 2));
  RunFrames(1);
  Drawing().SetQuality(Quality::Low);
  DrawFrame();
  // Shadows, then the scene: the floor, the big box and the small ones each at their own detail.
  EXPECT_LE(Drawing().LastScene().DrawCalls, 6);
  EXPECT_EQ(Drawing().LastScene().Shapes, 42);
}

TEST_F(SceneDrawing, IconsArePicturesOfTheTemplateOnAClearBackground) {
  const std::shared_ptr<Texture> icon = Drawing().Icon("props/crate", 64);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->Width(), 64);
  EXPECT_EQ(Drawing().Icon("props/crate", 64), icon) << "drawn once for each path and size";
  // Painted onto black and white in turn: where the icon is clear the two differ, where the crate is they agree.
  const auto paint = [&](Color under) {
    Painter& painter = Drawing().BeginCanvas(kWidth, kHeight);
    painter.DrawRect({{0, 0}, {kWidth, kHeight}}, {.Tint = under});
    painter.DrawRect({{0, 0}, {64, 64}}, {.Tint = {1, 1, 1, 1}, .Picture = icon.get()});
    Drawing().EndCanvas();
    return Drawing().Screenshot(kWidth, kHeight);
  };
  const Image onBlack = paint({0, 0, 0, 1}), onWhite = paint({1, 1, 1, 1});
  const int top = kHeight - 64;
  for (auto [x, y] : {std::pair{1, top + 1}, {62, top + 1}, {1, kHeight - 2}, {62, kHeight - 2}})
    EXPECT_FALSE(Near(Pixel(onBlack, x, y), Pixel(onWhite, x, y), 60)) << "corner " << x << ", " << y;
  const Color middle = Pixel(onBlack, 32, top + 32);
  EXPECT_TRUE(Near(middle, Pixel(onWhite, 32, top + 32), 8));
  EXPECT_GT(middle.R, middle.B + 0.15f) << "wood is warm";
}

TEST_F(SceneDrawing, AnIconShowsTheFigureAsItStandsTurnedByItsIconView) {
  // A thin upright plate in the y-z plane, which the icon's usual view sees nearly edge-on, and the same plate turned
  // a quarter round for its picture.
  const auto plate = [](std::string_view iconView) {
    return R"({"components": {)" + std::string(iconView) + R"("Shape": {"_size": [0.05, 1, 1], "_color": "amber"}}})";
  };
  Write("test/plate", plate(""));
  // A part switched off does not show in the picture, nor does it widen the frame.
  Write("test/plate_with_hidden_sign",
        R"({"components": {"Shape": {"_size": [0.05, 1, 1], "_color": "amber"}},
            "children": {"Sign": {"active": false, "position": [3, 0, 0],
                                  "components": {"Shape": {"_size": [0.05, 1, 1], "_color": "amber"}}}}})");
  // Nor does a shape switched off, or one kept out of icons, such as a health bar over a head.
  Write("test/plate_with_sign_off",
        R"({"components": {"Shape": {"_size": [0.05, 1, 1], "_color": "amber"}},
            "children": {"Sign": {"position": [3, 0, 0],
                                  "components": {"Shape": {"_size": [0.05, 1, 1], "_color": "amber", "enabled": false}}}}})");
  Write("test/plate_with_bar",
        R"({"components": {"Shape": {"_size": [0.05, 1, 1], "_color": "amber"}},
            "children": {"Bar": {"position": [0, 2, 0],
                                 "components": {"Shape": {"_size": [0.05, 0.1, 1], "_color": "red", "_inIcon": false}}}}})");
  Write("test/turned_plate", plate(R"("IconView": {"_turn": [0, 90, 0]}, )"));
  // The share of the picture's middle row that the plate covers, painted onto black and white in turn.
  const auto covered = [&](const std::string& path) {
    const std::shared_ptr<Texture> icon = Drawing().Icon(path, 64);
    const auto paint = [&](Color under) {
      Painter& painter = Drawing().BeginCanvas(kWidth, kHeight);
      painter.DrawRect({{0, 0}, {kWidth, kHeight}}, {.Tint = under});
      painter.DrawRect({{0, 0}, {64, 64}}, {.Tint = {1, 1, 1, 1}, .Picture = icon.get()});
      Drawing().EndCanvas();
      return Drawing().Screenshot(kWidth, kHeight);
    };
    const Image onBlack = paint({0, 0, 0, 1}), onWhite = paint({1, 1, 1, 1});
    int count = 0;
    for (int x = 0; x < 64; ++x) count += Near(Pixel(onBlack, x, kHeight - 32), Pixel(onWhite, x, kHeight - 32), 8);
    return count / 64.0f;
  };
  const float edgeOn = covered("test/plate"), faceOn = covered("test/turned_plate");
  EXPECT_LT(edgeOn, 0.4f);
  EXPECT_GT(faceOn, 0.7f) << "framed whole and facing the camera";
  for (const char* path : {"test/plate_with_hidden_sign", "test/plate_with_sign_off", "test/plate_with_bar"})
    EXPECT_NEAR(covered(path), edgeOn, 0.02f) << path;
}

TEST_F(SceneDrawing, AnIconDrawnInTheMiddleOfTheCanvasLeavesTheCanvasWhole) {
  // Painted before the icon, between two of them, and after: all three must land on the whole window, in the
  // window's framebuffer, blended as the canvas blends.
  const Color blue{0, 0, 1, 1};
  const Color halfRed{1, 0, 0, 0.5f};
  Painter& painter = Drawing().BeginCanvas(kWidth, kHeight);
  painter.DrawRect({{0, 0}, {kWidth, kHeight}}, {.Tint = blue});
  ASSERT_TRUE(Drawing().Icon("props/crate", 64));
  ASSERT_TRUE(Drawing().Icon("props/strong_block", 32));
  painter.DrawRect({{kWidth - 40, kHeight - 40}, {kWidth, kHeight}}, {.Tint = halfRed});
  Drawing().EndCanvas();
  const Image image = Drawing().Screenshot(kWidth, kHeight);
  EXPECT_TRUE(Near(Pixel(image, kWidth / 2, kHeight / 2), blue)) << "the middle, past the icon's size";
  EXPECT_TRUE(Near(Pixel(image, 2, kHeight - 2), blue));
  EXPECT_TRUE(Near(Pixel(image, kWidth - 4, 4), {0.5f, 0, 0.5f, 1})) << "the far corner, blended over the blue";
}

TEST_F(SceneDrawing, TheSceneUnderTheCanvasLooksTheSameThoughItLeavesOutWhatTheCanvasHides) {
  const auto paint = [](Painter& painter) {
    painter.DrawRect({{0, 0}, {90, 180}}, {.Tint = {0.1f, 0.1f, 0.2f, 1}});
    painter.DrawRect({{140, 60}, {200.5f, 120.5f}}, {.Tint = {0.9f, 0.9f, 0.9f, 1}, .CornerRadius = 12, .Shadow = 4});
    painter.PushClip({{210.3f, 20.6f}, {300.7f, 90.2f}});
    painter.DrawRect({{200, 10}, {310, 100}}, {.Tint = {0.2f, 0.7f, 0.3f, 1}});
    painter.PopClip();
    painter.DrawRect({{150, 100}, {250, 170}}, {.Tint = {1, 1, 1, 0.5f}});
    painter.DrawRect({{95.5f, 125}, {185, 158.5f}}, {.Tint = {0.8f, 0.3f, 0.1f, 1}, .CornerRadius = 17, .Shadow = 6});
    painter.DrawRect({{60, 20}, {130.5f, 50}}, {.Tint = {0.6f, 0.2f, 0.6f, 1}, .CornerRadius = 8});
  };
  for (Quality quality : {Quality::Low, Quality::High}) {
    SCOPED_TRACE(EnumName(quality));
    Renderer& renderer = Drawing();
    renderer.SetQuality(quality);
    renderer.DrawScene(kWidth, kHeight);
    paint(renderer.BeginCanvas(kWidth, kHeight));
    renderer.EndCanvas();
    const Image over = renderer.Screenshot(kWidth, kHeight);
    paint(renderer.BeginCanvas(kWidth, kHeight));
    renderer.DrawSceneUnderCanvas();
    renderer.EndCanvas();
    const Image under = renderer.Screenshot(kWidth, kHeight);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) differing += !Near(Pixel(over, x, y), Pixel(under, x, y), 1.5f);
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(SceneDrawing, CameraMapsBetweenTheWorldAndTheScreen) {
  DrawFrame();
  const Camera& camera = *SystemOf<Scenery>().MainCamera();
  const Vec2 centre = *camera.WorldToScreen({0, 1, 0});
  EXPECT_NEAR(centre.x, kWidth / 2.0f, 0.5f);
  EXPECT_NEAR(centre.y, kHeight / 2.0f, 0.5f);
  EXPECT_FALSE(camera.WorldToScreen({0, 1, -20})) << "behind the camera";
  for (Vec3 point : {Vec3(2, 0.5f, 0), Vec3(-3, 2, 0)}) {
    const std::optional<Vec3> onPlane = camera.PointOnPlane(*camera.WorldToScreen(point));
    ASSERT_TRUE(onPlane);
    EXPECT_NEAR(Distance(*onPlane, point), 0, 1e-3f);
    const Ray ray = camera.ScreenRay(*camera.WorldToScreen(point));
    EXPECT_NEAR(Length(Cross(ray.Direction, Normalized(point - ray.Origin))), 0, 1e-4f);
  }
}

TEST(ShapeDetail, FinerAsAShapeCoversMorePixels) {
  View view;
  view.Pixels = {1280, 720};
  const int far = DetailFor(view, 0.2f, 40), middle = DetailFor(view, 0.3f, 10), near = DetailFor(view, 2, 5);
  EXPECT_EQ(far, 0);
  EXPECT_LT(far, middle);
  EXPECT_LT(middle, near);
}

}  // namespace
}  // namespace engine
