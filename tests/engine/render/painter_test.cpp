/*
 * Paints rectangles, pictures and glyphs onto the canvas and checks the pixels, the number of draw
 * calls and the reuse of what was painted before. Most tests go through Paint, which draws a
 * scene, records the canvas over a grey backdrop and reads the result back. The fixture's renderer
 * lives through all the Paint calls of a test, so a later call can reuse the layer of an earlier
 * one; several tests depend on this and compare against a repeated or altered frame.
 */
#include "engine/render/painter.h"

#include <functional>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "support/drawing_test.h"

namespace engine {
namespace {

class PainterTest : public DrawingTest {
 protected:
  // Paints over a grey back buffer and reads the result; rows of the picture count from the top.
  Image Paint(const std::function<void(Painter&)>& paint) {
    Renderer& renderer = Drawing();
    // The canvas is laid over this scene, so the scene has to be drawn first.
    renderer.DrawScene(kWidth, kHeight);
    Painter& painter = renderer.BeginCanvas(kWidth, kHeight);
    // Covers the whole canvas, so an untouched pixel reads as kGrey whatever the scene looks like.
    painter.DrawRect({{0, 0}, {kWidth, kHeight}}, {.Tint = kGrey});
    paint(painter);
    // The canvas must be closed before the screenshot, so that the picture includes it.
    renderer.EndCanvas();
    return renderer.Screenshot(kWidth, kHeight);
  }
  // A pixel by painter coordinates, from the bottom left.
  static Color At(const Image& image, float x, float y) {
    // Painter y counts upward and picture rows downward: y = 0 is the last row.
    return Pixel(image, static_cast<int>(x), kHeight - 1 - static_cast<int>(y));
  }

  static constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
  static constexpr Color kRed{1, 0, 0, 1};
  static constexpr Color kBlue{0, 0, 1, 1};
};

Image Filled(int width, int height, Color color) {
  Image image(width, height);
  for (int i = 0; i < width * height; ++i) {
    const float channels[] = {color.R, color.G, color.B, color.A};
    // The cast truncates, so 0.5 becomes 127.
    for (int c = 0; c < 4; ++c) image.Pixels[i * 4 + c] = static_cast<uint8_t>(channels[c] * 255);
  }
  return image;
}

// An atlas of `cells` texels in a row, the first one opaque and the rest clear.
std::unique_ptr<Texture> FirstCellOpaque(int cells) {
  Image pixels(cells, 1);
  // Sets the alpha channel alone, the one an atlas of this format is about. The other texels keep
  // the zero alpha of a new picture.
  pixels.At(0, 0)[3] = 255;
  auto atlas = std::make_unique<Texture>(cells, 1, TextureFormat::Alpha, false);
  atlas->Write(0, 0, pixels);
  return atlas;
}

TEST_F(PainterTest, RoundedRectanglesOutlinesAndShadows) {
  const Image image = Paint([](Painter& painter) {
    painter.DrawRect({{20, 20}, {120, 120}}, {.Tint = kRed, .CornerRadius = 30});
    painter.DrawRect({{160, 20}, {260, 120}}, {.Tint = kBlue, .Outline = 6});
    painter.DrawRect({{200, 140}, {300, 170}}, {.Tint = kRed, .Shadow = 10});
    painter.DrawRect({{20.5f, 140}, {60, 170}}, {.Tint = kRed});
  });
  EXPECT_TRUE(Near(At(image, 70, 70), kRed));
  // The corner's circle is centred at (50, 50) with radius 30, and (22, 22) is almost 40 away from
  // it.
  EXPECT_TRUE(Near(At(image, 22, 22), kGrey)) << "the rounded corner is cut away";
  EXPECT_TRUE(Near(At(image, 22, 70), kRed)) << "the straight edge is not";
  EXPECT_TRUE(Near(At(image, 162, 70), kBlue));
  EXPECT_TRUE(Near(At(image, 210, 70), kGrey)) << "an outline leaves the middle alone";
  // Four pixels under the shape's lower edge at 140, within reach of its shadow of 10.
  const Color below = At(image, 250, 136);
  EXPECT_LT(below.R, kGrey.R - 0.04f) << "a shadow darkens what lies under the shape";
  EXPECT_TRUE(Near(At(image, 10, 175), kGrey)) << "and nothing far from it";
  // The rectangle starts at x = 20.5 and covers half of pixel 20, which ends up midway between red
  // and grey: (1 + 0.5) / 2 = 0.75 in red and 0.25 in the others.
  EXPECT_TRUE(Near(At(image, 20, 150), Color{0.75f, 0.25f, 0.25f, 1})) << "an edge off whole pixels is smoothed";
  EXPECT_TRUE(Near(At(image, 21, 150), kRed));
}

TEST_F(PainterTest, AFillLooksTheSameWhicheverWayItIsShaded) {
  // A plain fill's middle is drawn apart from its edge; through a white picture the same fill is shaded whole. Opaque
  // ones hide their shadows and are plain between their corners along and across, and between round ends.
  Texture white(Filled(1, 1, {1, 1, 1, 1}), false);
  // Radius 30 at width 60 and 30.5 at width 61 are exactly half the width, so the corners meet
  // there and no straight top edge remains.
  const struct {
    float Radius, Shadow, Alpha, Width;
  } kFills[] = {{20, 8, 0.7f, 120}, {6, 0, 1, 120},    {0, 12, 0.35f, 120}, {24, 10, 1, 120},    {50, 0, 0.8f, 120},
                {45, 6, 1, 120},    {30, 4, 0.6f, 60}, {30, 6, 1, 60},      {30.5f, 0, 0.6f, 61}};
  for (const auto& f : kFills) {
    const Image image = Paint([&](Painter& painter) {
      const Fill fill{.Tint = {0.2f, 0.6f, 0.9f, f.Alpha}, .CornerRadius = f.Radius, .Shadow = f.Shadow};
      // A copy, so that the two fills differ in nothing but the picture.
      Fill pictured = fill;
      pictured.Picture = &white;
      painter.DrawRect({{20, 30}, {20 + f.Width, 150}}, fill);
      painter.DrawRect({{180, 30}, {180 + f.Width, 150}}, pictured);
    });
    int differing = 0;
    // The fills start at x = 20 and 180, so each pixel of the left half has its counterpart 160 to
    // the right. The widest fill ends at 140, which leaves room for the largest shadow, 12, before
    // the second half begins.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth / 2; ++x) differing += !Near(Pixel(image, x, y), Pixel(image, x + 160, y), 1.5f);
    EXPECT_EQ(differing, 0) << "radius " << f.Radius << ", shadow " << f.Shadow << ", alpha " << f.Alpha;
  }
}

TEST_F(PainterTest, TextureRegionWritesLandWhereAskedAndClipAtTheEdge) {
  Texture texture(Filled(4, 4, kRed), false);
  texture.Write(1, 1, Filled(2, 2, kBlue));
  // Two by two texels at (3, 3) of a 4 by 4 texture: one fits, and the other three must be
  // dropped.
  texture.Write(3, 3, Filled(2, 2, Color{0, 1, 0, 1}));
  const Image image = Paint([&](Painter& painter) {
    // A white tint lets the picture's own colours through unchanged.
    painter.DrawRect({{0, 0}, {160, 160}}, {.Tint = {1, 1, 1, 1}, .Picture = &texture});
  });
  // Texel (x, y) from the top left covers 40 pixels, and the picture's top is painter y 160.
  const auto texel = [&](int x, int y) { return At(image, x * 40 + 20, 160 - (y * 40 + 20)); };
  EXPECT_TRUE(Near(texel(0, 0), kRed));
  EXPECT_TRUE(Near(texel(1, 1), kBlue));
  EXPECT_TRUE(Near(texel(2, 2), kBlue));
  EXPECT_TRUE(Near(texel(2, 1), kBlue));
  // Just right of the blue block, where a write that ran too wide would show.
  EXPECT_TRUE(Near(texel(3, 1), kRed));
  EXPECT_TRUE(Near(texel(3, 3), Color{0, 1, 0, 1}));
}

TEST_F(PainterTest, GlyphsTakeTheirAlphaFromTheAtlas) {
  const std::unique_ptr<Texture> atlas = FirstCellOpaque(2);
  // The first quad takes the left half of the atlas, the opaque cell, and the second takes the
  // right half, the clear one.
  const AlphaQuad quads[] = {{{{10, 10}, {60, 60}}, {0, 0}, {0.5f, 1}}, {{{100, 10}, {150, 60}}, {0.5f, 0}, {1, 1}}};
  const Image image = Paint([&](Painter& painter) { painter.DrawAlphaQuads(*atlas, quads, kBlue); });
  EXPECT_TRUE(Near(At(image, 35, 35), kBlue));
  EXPECT_TRUE(Near(At(image, 125, 35), kGrey));
}

TEST_F(PainterTest, ClipsIntersectAndAlphaGroupsMultiply) {
  const Image image = Paint([](Painter& painter) {
    painter.PushClip({{0, 0}, {100, 180}});
    // Together with the outer clip this leaves x from 50 to 100, with the left corners rounded.
    painter.PushClip({{50, 0}, {320, 180}}, 20);
    painter.DrawRect({{0, 0}, {320, 180}}, {.Tint = kRed});
    painter.PopClip();
    painter.PopClip();
    painter.PushAlpha(0.5f);
    painter.PushAlpha(0.5f);
    painter.DrawRect({{200, 60}, {300, 120}}, {.Tint = {1, 1, 1, 1}});
    painter.PopAlpha();
    painter.PopAlpha();
  });
  EXPECT_TRUE(Near(At(image, 75, 90), kRed));
  EXPECT_TRUE(Near(At(image, 25, 90), kGrey)) << "outside the inner clip";
  EXPECT_TRUE(Near(At(image, 150, 90), kGrey)) << "outside the outer clip";
  // The rounded corner is centred at (70, 20) with radius 20, and this point is about 25 away.
  EXPECT_TRUE(Near(At(image, 52, 2), kGrey)) << "in the rounded clip's corner";
  // Two groups of 0.5 leave 0.25 of the white: 0.25 + 0.75 * 0.5 = 0.625.
  EXPECT_TRUE(Near(At(image, 250, 90), Color{0.625f, 0.625f, 0.625f, 1})) << "a quarter of white over grey";
}

TEST_F(PainterTest, AWholeHudIsAFewDrawCalls) {
  Texture atlas(8, 8, TextureFormat::Alpha);
  Texture icon(Filled(2, 2, kBlue));
  std::vector<AlphaQuad> label(5, {{{0, 0}, {8, 8}}, {0, 0}, {1, 1}});
  Paint([&](Painter& painter) {
    painter.PushClip({{0, 0}, {kWidth, kHeight}}, 12);
    for (int i = 0; i < 6; ++i) {
      // Cells are 40 wide and start 50 apart, so even with shadows of 4 they do not touch. Their
      // labels and icons do not overlap either, so things of one kind can share a draw call across
      // cells without changing the picture.
      const float x = 10 + 50 * static_cast<float>(i);
      painter.DrawRect({{x, 30}, {x + 40, 90}}, {.Tint = kRed, .CornerRadius = 8, .Shadow = 4});
      for (int g = 0; g < 5; ++g) label[g].Place = {{x + 2 + 7 * g, 34}, {x + 9 + 7 * g, 42}};
      painter.DrawAlphaQuads(atlas, label, kBlue);
      painter.DrawRect({{x + 5, 50}, {x + 35, 80}}, {.Tint = {1, 1, 1, 1}, .Picture = &icon});
    }
    painter.PopClip();
  });
  EXPECT_EQ(Drawing().CanvasDrawCalls(), 5)
      << "the backdrop, the cells, their labels and their icons, and laying the layer over the scene";
  Paint([&](Painter& painter) { painter.DrawRect({{0, 0}, {kWidth, kHeight}}, {.Tint = kGrey}); });
  EXPECT_EQ(Drawing().CanvasDrawCalls(), 2) << "what is left of the HUD drawn again, and the layer laid over";
  // The same calls as in the Paint before, so nothing in the layer needs drawing again.
  Paint([&](Painter& painter) { painter.DrawRect({{0, 0}, {kWidth, kHeight}}, {.Tint = kGrey}); });
  EXPECT_EQ(Drawing().CanvasDrawCalls(), 1) << "a HUD as it was is only laid over the scene";
}

TEST_F(PainterTest, TheKeptHudShowsWhatAFreshOneWouldFrameAfterFrame) {
  const std::unique_ptr<Texture> atlas = FirstCellOpaque(2);
  Texture icon(Filled(2, 2, Color{0, 1, 0, 1}));
  const AlphaQuad glyph{{{200, 100}, {240, 140}}, {0, 0}, {0.5f, 1}};
  struct Frame {
    const char* What;
    float CardX;
    Color CardTint;
    bool Label, Icon;
    // Runs before the frame is painted; by default it does nothing.
    std::function<void()> Before = [] {};
  };
  // Each entry is compared with the one before it as the renderer sees them, so their order
  // matters: every step changes one aspect of the HUD, and the last changes nothing.
  const Frame kFrames[] = {
      {"the first frame", 20, kRed, true, true},
      {"the card slides, its old pixels gone", 60, kRed, true, true},
      {"the card turns blue where it stands", 60, kBlue, true, true},
      {"the icon goes, and the label after it moves up the list", 60, kBlue, true, false},
      {"the label goes too, ending the list early", 60, kBlue, false, false},
      {"both come back", 60, kBlue, true, true},
      {"the atlas is written again under the label", 60, kBlue, true, true,
       [&] {
         // Clears the cell the label uses. The calls of this frame equal those of the frame
         // before, so the change can be noticed through the texture alone.
         atlas->Write(0, 0, Filled(2, 1, {0, 0, 0, 0}));
       }},
      {"and the HUD as it stands", 60, kBlue, true, true},
  };
  for (const Frame& frame : kFrames) {
    frame.Before();
    // Shared by both renderers, so that any difference comes from what was kept and not from what
    // was asked for.
    const auto paint = [&](Painter& painter) {
      painter.DrawRect({{0, 0}, {kWidth, 30}}, {.Tint = {1, 1, 1, 0.5f}, .CornerRadius = 6});
      painter.DrawRect({{frame.CardX, 40}, {frame.CardX + 80, 120}},
                       {.Tint = frame.CardTint, .CornerRadius = 10, .Shadow = 6});
      if (frame.Icon) painter.DrawRect({{150, 40}, {190, 80}}, {.Tint = {1, 1, 1, 1}, .Picture = &icon});
      if (frame.Label) painter.DrawAlphaQuads(*atlas, {&glyph, 1}, kRed);
    };
    // Painted by the fixture's renderer, which still holds the layer from the previous entry.
    const Image kept = Paint(paint);
    // The same frame through a renderer of its own, which has kept nothing: over the same grey as Paint's.
    Renderer fresh;
    fresh.DrawScene(kWidth, kHeight);
    Painter& painter = fresh.BeginCanvas(kWidth, kHeight);
    painter.DrawRect({{0, 0}, {kWidth, kHeight}}, {.Tint = kGrey});
    paint(painter);
    fresh.EndCanvas();
    const Image drawn = fresh.Screenshot(kWidth, kHeight);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) differing += !Near(Pixel(kept, x, y), Pixel(drawn, x, y), 2);
    EXPECT_EQ(differing, 0) << frame.What;
  }
}

TEST_F(PainterTest, GlyphsRecordedBeforeTheirAtlasStartsAfreshAreNeverKept) {
  const std::unique_ptr<Texture> atlas = FirstCellOpaque(2);
  const AlphaQuad glyph{{{100, 60}, {160, 120}}, {0, 0}, {0.5f, 1}};
  // Leaves a blue glyph in the kept layer, which the next frame has to get rid of.
  EXPECT_TRUE(Near(At(Paint([&](Painter& painter) {
                        painter.DrawAlphaQuads(*atlas, {&glyph, 1}, kBlue);
                      }),
                      130, 90),
                   kBlue));
  // Mid-frame the atlas fills up and starts afresh: the cell the glyph was recorded from now holds another.
  const Image during = Paint([&](Painter& painter) {
    painter.DrawAlphaQuads(*atlas, {&glyph, 1}, kRed);
    // Comes after the glyph is recorded but before the canvas ends, so the recorded quad now
    // points at cleared texels.
    atlas->Write(0, 0, Filled(2, 1, {0, 0, 0, 0}));
  });
  EXPECT_TRUE(Near(At(during, 130, 90), kGrey)) << "not the other cell's pixels, nor the old glyph's";
  Image cell(1, 1);
  cell.At(0, 0)[3] = 255;
  // Puts an opaque texel back into the cell the glyph reads.
  atlas->Extend(0, 0, cell);
  // The same glyph, place and tint as in the frame before. Had that frame been kept as valid, it
  // would be reused here and the pixel would stay grey.
  const Image after = Paint([&](Painter& painter) { painter.DrawAlphaQuads(*atlas, {&glyph, 1}, kRed); });
  EXPECT_TRUE(Near(At(after, 130, 90), kRed)) << "recorded again from the atlas as it is, the glyph shows";
}

TEST_F(PainterTest, WhatOverlapsIsDrawnInTheOrderOfTheCalls) {
  const std::unique_ptr<Texture> atlas = FirstCellOpaque(1);
  Texture icon(Filled(2, 2, Color{0, 1, 0, 1}));
  const Color green{0, 1, 0, 1};
  // Plain rectangles, glyphs and pictures alternate, and neighbours in the list overlap. Gathering
  // them by kind to save draw calls would put some of them in the wrong order.
  const Image image = Paint([&](Painter& painter) {
    painter.DrawRect({{10, 10}, {110, 110}}, {.Tint = kRed, .CornerRadius = 6});
    const AlphaQuad glyph{{{40, 40}, {140, 140}}, {0, 0}, {1, 1}};
    painter.DrawAlphaQuads(*atlas, {&glyph, 1}, kBlue);
    painter.DrawRect({{90, 90}, {160, 160}}, {.Tint = kRed, .CornerRadius = 6});
    painter.DrawRect({{150, 20}, {200, 100}}, {.Tint = {1, 1, 1, 1}, .Picture = &icon});
    painter.DrawRect({{180, 20}, {240, 60}}, {.Tint = kRed});
    painter.DrawRect({{230, 20}, {300, 60}}, {.Tint = kBlue, .Shadow = 6});
  });
  // Most points lie where two or more shapes overlap, and the last one drawn must win. (100, 100),
  // for example, is inside the first rectangle, the glyph and the second rectangle, and reads red,
  // while (60, 60) is in the first two and reads blue.
  const struct {
    float X, Y;
    Color Expected;
    const char* What;
  } kCases[] = {
      {20, 20, kRed, "the first rectangle"},
      {60, 60, kBlue, "the glyph over it"},
      {100, 100, kRed, "the rectangle after the glyph, over it"},
      {130, 50, kBlue, "the glyph beside it"},
      {160, 80, green, "the picture"},
      {190, 40, kRed, "the plain rectangle after the picture"},
      {235, 40, kBlue, "the shadowed rectangle after the plain one"},
  };
  for (const auto& c : kCases) EXPECT_TRUE(Near(At(image, c.X, c.Y), c.Expected)) << c.What;
}

}  // namespace
}  // namespace engine
