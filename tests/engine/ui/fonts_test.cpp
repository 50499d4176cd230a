/*
 * Tests that glyph positions in the font atlas stay valid while it fills up, and that icon lookup
 * by name gives steady answers. Text is laid out and drawn into a painter that only records quads,
 * so two draws of one text can be compared glyph by glyph.
 */
#include "engine/ui/fonts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/painter.h"
#include "support/drawing_test.h"

namespace engine {
namespace {

// Keeps the glyphs it is handed, as they would be drawn.
class GlyphsPainter final : public Painter {
 public:
  std::vector<AlphaQuad> Glyphs;

  void DrawRect(const Rect&, const Fill&) override {}
  void DrawAlphaQuads(const Texture&, std::span<const AlphaQuad> quads, Color) override {
    // Copies the quads, since a span does not own what it points at.
    Glyphs.insert(Glyphs.end(), quads.begin(), quads.end());
  }
  void PushClip(const Rect&, float) override {}
  void PopClip() override {}
  void PushAlpha(float) override {}
  void PopAlpha() override {}
  Vec2 Size() const override { return {1280, 720}; }
};

using FontsTest = DrawingTest;

// Exact equality is intended: the same text at the same size must give the same place and the same
// atlas coordinates.
bool SameGlyph(const AlphaQuad& a, const AlphaQuad& b) {
  return a.Place == b.Place && a.UvMin == b.UvMin && a.UvMax == b.UvMax;
}

TEST_F(FontsTest, ATextThatFillsTheAtlasPointsAtItsGlyphsWhereTheyAre) {
  Fonts fonts;
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const auto draw = [&](float size) {
    GlyphsPainter painter;
    const TextStyle style{.Size = size, .Weight = FontWeight::Bold};
    fonts.DrawText(painter, fonts.LayOut(letters, style, {1e6f, 1e6f}), {0, 0}, {1, 1, 1, 1});
    return painter.Glyphs;
  };
  // Big glyphs fill most of the atlas, and the next text, of another size, fills it up part way through.
  draw(150);
  // If making room part way through this text moved glyphs, quads already produced would keep
  // outdated coordinates and differ from the second draw.
  const std::vector<AlphaQuad> first = draw(140);
  const std::vector<AlphaQuad> again = draw(140);
  // Must stop the test on a mismatch, because the loop indexes both lists by the first one's size.
  ASSERT_EQ(first.size(), again.size());
  for (size_t i = 0; i < first.size(); ++i)
    EXPECT_TRUE(SameGlyph(first[i], again[i])) << "the glyph of '" << letters[i] << "' moved in the atlas";
}

TEST_F(FontsTest, AnIconIsFoundByNameEveryTimeAndAnUnknownNameNever) {
  Fonts fonts;
  const std::optional<uint32_t> lock = fonts.IconGlyph("lock");
  ASSERT_TRUE(lock.has_value());
  EXPECT_NE(fonts.IconGlyph("star"), lock);
  EXPECT_EQ(fonts.IconGlyph(std::string("lock")), lock) << "asked again";
  // Asked twice so that a failed first lookup cannot turn into a hit on the second.
  for (int ask = 0; ask < 2; ++ask) EXPECT_FALSE(fonts.IconGlyph("no-such-icon").has_value());
}

}  // namespace
}  // namespace engine
