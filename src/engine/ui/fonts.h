#pragma once

// Text shaping for the UI: Quicksand for Latin, a Chinese face for what it lacks, and the icon font, rendered by
// FreeType into one alpha atlas. Measuring needs no window; drawing does.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class Painter;
struct Rect;

enum class FontWeight { Regular, Medium, Bold };
enum class AlignX { Left, Centre, Right };
enum class AlignY { Top, Middle, Bottom };
// What text does that does not fit its box: runs over it, shrinks until it fits, or ends in an ellipsis.
enum class TextOverflow { Visible, Shrink, Ellipsis };

struct TextStyle {
  // In pixels.
  float Size = 36;
  FontWeight Weight = FontWeight::Medium;
  // Of the font's own line height.
  float LineSpacing = 1;
  bool Wrap = false;
  TextOverflow Overflow = TextOverflow::Visible;
  AlignX HorizontalAlign = AlignX::Left;
  AlignY VerticalAlign = AlignY::Middle;
  // Shrinking stops here, in pixels.
  float MinSize = 10;
};

struct LaidGlyph {
  int Face = 0;
  uint32_t Index = 0;
  // On the baseline, in pixels from the box's top left, y down.
  Vec2 Pen;
  float Advance = 0;
  // Where its character starts in the text; the ellipsis has the text's length.
  size_t Byte = 0;
};

struct TextLayout {
  std::vector<LaidGlyph> Glyphs;
  // The size the lines take, in pixels.
  Vec2 Size;
  float PixelSize = 0;
  float LineHeight = 0;
  int Lines = 0;
  // False when the text runs over the box after shrinking or cutting.
  bool Fits = true;
};

// The world's fonts: SystemOf<Fonts>().
class Fonts final : public Object {
 public:
  Fonts();
  ~Fonts() override;

  // Lays the UTF-8 text out in a box of that many pixels, as the style says. Invalid UTF-8 shows as U+FFFD.
  TextLayout LayOut(std::string_view utf8, const TextStyle& style, Vec2 box);
  // The size of the text in pixels, wrapped at `maxWidth`.
  Vec2 Measure(std::string_view utf8, float size, FontWeight weight = FontWeight::Medium,
               float maxWidth = std::numeric_limits<float>::infinity());
  // The icon font's glyph of that name, if it has one.
  std::optional<uint32_t> IconGlyph(std::string_view name);

  // `topLeft` is the box's top left corner in pixels from the bottom left of the screen.
  void DrawText(Painter& painter, const TextLayout& layout, Vec2 topLeft, Color color);
  void DrawIcon(Painter& painter, uint32_t glyph, const Rect& place, Color color);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
