/*
 * Checks the geometry worked out from recorded quads, using plain lists and no drawing. A small
 * fixed HUD is the common starting point: one test edits copies of it and compares the changed
 * region with the union of old and new bounds, another covers it with rectangles built from
 * 16-pixel tiles. The last test checks how a fractional region is rounded and cut to the canvas.
 */
#include "engine/render/recorded_quad.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

// Reach is set equal to the place, so the bounds a test expects can be read straight from these
// four numbers. All else starts at zero except alpha, which makes the quad opaque.
RecordedQuad Quad(float left, float bottom, float right, float top) {
  RecordedQuad quad{};
  quad.Shading.Place = {{left, bottom}, {right, top}};
  quad.Shading.Color[3] = 1;
  quad.Reach = quad.Shading.Place;
  return quad;
}

// A HUD of three: a panel, a label's glyph on a page of the atlas, and a button far from both.
std::vector<RecordedQuad> Hud() {
  // The cases below pick quads by index, so this order matters: 0 is the panel, 1 the label, 2 the
  // button.
  std::vector<RecordedQuad> quads = {Quad(0, 0, 200, 100), Quad(20, 20, 40, 40), Quad(600, 300, 640, 340)};
  quads[1].Features = 1;
  quads[1].Texture = {3, 1};
  quads[1].Page = 2;
  return quads;
}

TEST(RecordedQuads, TheChangedRegionHoldsEveryQuadThatDiffersOldAndNew) {
  const struct {
    const char* What;
    std::function<void(std::vector<RecordedQuad>&)> Change;
    std::optional<Rect> Expected;
  } kCases[] = {
      {"nothing changed", [](auto&) {}, std::nullopt},
      {"the label's colour", [](auto& q) { q[1].Shading.Color[0] = 0.5f; }, Rect{{20, 20}, {40, 40}}},
      {"the button slid, where it was and where it is", [](auto& q) { q[2] = Quad(560, 300, 600, 340); },
       Rect{{560, 300}, {640, 340}}},
      {"the atlas turned to a new page under the label", [](auto& q) { q[1].Page = 3; }, Rect{{20, 20}, {40, 40}}},
      {"another texture at the same place in the list",
       [](auto& q) {
         q[1].Texture = {3, 2};
       },
       Rect{{20, 20}, {40, 40}}},
      {"a clip cut the panel",
       [](auto& q) {
         q[0].Shading.Clip = {{0, 0}, {100, 100}};
       },
       Rect{{0, 0}, {200, 100}}},
      {"the button went", [](auto& q) { q.pop_back(); }, Rect{{600, 300}, {640, 340}}},
      {"a second button came", [](auto& q) { q.push_back(Quad(10, 300, 50, 340)); }, Rect{{10, 300}, {50, 340}}},
      {"a quad came first, so every one after it moved along the list",
       [](auto& q) { q.insert(q.begin(), Quad(300, 200, 310, 210)); }, Rect{{0, 0}, {640, 340}}},
      {"the HUD went", [](auto& q) { q.clear(); }, Rect{{0, 0}, {640, 340}}},
  };
  for (const auto& c : kCases) {
    std::vector<RecordedQuad> after = Hud();
    c.Change(after);
    // The region is the union of old and new bounds: the button sliding from x 600..640 to
    // 560..600 gives 560..640.
    EXPECT_EQ(ChangedRegion(Hud(), after), c.Expected) << c.What;
  }
  EXPECT_EQ(ChangedRegion({}, Hud()), (Rect{{0, 0}, {640, 340}})) << "the first frame";
}

TEST(RecordedQuads, TheCoverHoldsEveryQuadAndLittleElse) {
  const Vec2 screen(1280, 720);
  const std::vector<RecordedQuad> hud = Hud();
  const std::vector<Rect> cover = CoveringRects(hud, screen, 16);
  float area = 0;
  // Overlapping rectangles would be counted twice here and miss the expected sum. On 16-pixel
  // tiles the button's x 600..640 widens to 592..640 and its y 300..340 to 288..352, hence 48 by
  // 64. The label lies inside the panel and adds nothing.
  for (const Rect& rect : cover) area += rect.Size().x * rect.Size().y;
  // The panel's tiles, 208 by 112 as it ends mid-tile, and the button's three by four.
  EXPECT_EQ(area, 208 * 112 + 48 * 64);
  for (const RecordedQuad& quad : hud) {
    // Max is exclusive, so one is taken off to reach the last pixel: the panel's 200, 100 is
    // tested at 199.5, 99.5.
    for (const Vec2& corner : {quad.Reach.Min, quad.Reach.Max - 1.0f}) {
      const Vec2 centre = corner + 0.5f;
      EXPECT_TRUE(std::any_of(cover.begin(), cover.end(), [&](const Rect& r) { return r.Contains(centre); }))
          << "the pixel at " << centre.x << ", " << centre.y;
    }
  }
  EXPECT_EQ(cover.size(), 2u) << "the panel's tiles make one rectangle, the button's another";

  // Both quads hang over the canvas, the second reaching only half a pixel into it, yet each must
  // still get its own rectangle.
  const std::vector<RecordedQuad> edge = {Quad(1270, 710, 1300, 740), Quad(-20, -20, 0.5f, 0.5f)};
  for (const Rect& rect : CoveringRects(edge, screen, 16)) {
    EXPECT_GE(rect.Min.x, 0);
    EXPECT_GE(rect.Min.y, 0);
    EXPECT_LE(rect.Max.x, 1280) << "cut to the canvas";
    EXPECT_LE(rect.Max.y, 720);
  }
  EXPECT_EQ(CoveringRects(edge, screen, 16).size(), 2u);
  EXPECT_TRUE(CoveringRects({}, screen, 16).empty());
}

TEST(RecordedQuads, ARegionGrowsToTheWholePixelsItTouchesWithinTheCanvas) {
  // Min rounds down and Max rounds up, so 10.5 becomes 10 and 20.1 becomes 21, while a whole 7
  // stays 7.
  EXPECT_EQ(WholePixels({{10.5f, 3.2f}, {20.1f, 7}}, {100, 100}), (Rect{{10, 3}, {21, 7}}));
  EXPECT_EQ(WholePixels({{-4, 90}, {30, 130}}, {100, 100}), (Rect{{0, 90}, {30, 100}}));
}

}  // namespace
}  // namespace engine
