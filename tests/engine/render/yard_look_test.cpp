/*
 * Renders the Yard scene at both qualities, then one large icon on a plain canvas, and writes each
 * picture as a PNG into the folder named by an environment variable.
 */
#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "support/drawing_test.h"

namespace engine {
namespace {

using YardLook = DrawingTest;

// Not a check but a picture to look at: TUMBLEYARD_SHOTS=folder saves the yard as the player sees it.
TEST_F(YardLook, SavesAPictureWhenAsked) {
  const char* folder = std::getenv("TUMBLEYARD_SHOTS");
  // The skip returns from the test, so the folder is never null below.
  if (!folder) GTEST_SKIP() << "set TUMBLEYARD_SHOTS to a folder to save the yard";
  World::Current().LoadScene("Yard");
  // A load takes effect at the end of a frame, so a second frame is needed for the new scene to
  // run.
  RunFrames(2);
  for (Quality quality : {Quality::High, Quality::Low}) {
    Drawing().SetQuality(quality);
    Drawing().DrawScene(1280, 720);
    const Image image = Drawing().Screenshot(1280, 720);
    EXPECT_TRUE(image.SavePng(std::filesystem::path(folder) / fmt::format("yard_{}.png", EnumName(quality))));
    const FrameStats& stats = Drawing().LastScene();
    fmt::print("{}: {} shapes, {} culled, {} triangles, {} draw calls\n", EnumName(quality), stats.Shapes, stats.Culled,
               stats.Triangles, stats.DrawCalls);
  }
  const std::shared_ptr<Texture> icon = Drawing().Icon("props/crate", 256);
  Painter& painter = Drawing().BeginCanvas(1280, 720);
  painter.DrawRect({{0, 0}, {1280, 720}}, {.Tint = {0.23f, 0.26f, 0.35f, 1}});
  // The square is 256 pixels on a side, from 40 to 296 and 400 to 656, matching the icon's own
  // size so it is not rescaled.
  painter.DrawRect({{40, 400}, {296, 656}},
                   {.Tint = {1, 1, 1, 1}, .CornerRadius = 24, .Picture = icon.get(), .Shadow = 8});
  Drawing().EndCanvas();
  EXPECT_TRUE(Drawing().Screenshot(1280, 720).SavePng(std::filesystem::path(folder) / "icon.png"));
}

}  // namespace
}  // namespace engine
