/*
 * Lays out and draws text and icons with FreeType. LayOut decodes the text, breaks it into lines,
 * shrinks or cuts it to its box and gives each glyph a pen position; DrawText later turns that
 * layout into quads from the glyph atlas. Both must use the same whole pixel size, which the
 * layout carries, because advances and atlas glyphs are kept by face, glyph index and pixels. The
 * faces are shared and hold one size at a time, so the size is set anew before each glyph is
 * loaded.
 */
#include "engine/ui/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/painter.h"
#include "engine/render/texture.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/utf8.h"

namespace engine {
namespace {

// Faces by number: the three Latin weights, the Chinese face that fills their gaps, and the icons.
constexpr std::array<const char*, 5> kFaceFiles = {
    "/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf",
    "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf",
    "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf",
};
// These two are places in kFaceFiles, and a FontWeight is cast straight to one of the first three,
// so the order of that list matters.
constexpr int kChineseFace = 3;
constexpr int kIconFace = 4;
constexpr char32_t kEllipsis = U'\u2026';

// Takes in kana and CJK punctuation as well. The range cut out, 0xA000 to 0xF8FF, holds the Hangul
// syllables, so Korean breaks at its spaces.
bool IsIdeograph(char32_t c) { return c >= 0x2E80 && c < 0xFE70 && !(c >= 0xA000 && c < 0xF900); }

// One line as it is built, with its width kept up to date glyph by glyph, so that laying out a text costs time in
// proportion to its length however long its lines.
struct Line {
  // The three lists run in step, one entry for each glyph; Push and Pop change them together.
  std::vector<LaidGlyph> Glyphs;
  std::vector<bool> BreakBefore;
  std::vector<char32_t> Characters;
  // Without the spaces at its end, which take up no room at a line's end; those are Trailing.
  float Width = 0;
  float Trailing = 0;

  // Spaces count towards Width only once something follows them. With advances of 10 for a letter
  // and 4 for a space, "a " has Width 10 and Trailing 4, and "a b" has Width 24 and Trailing 0.
  void Push(const LaidGlyph& glyph, char32_t c, bool breakBefore) {
    Glyphs.push_back(glyph);
    BreakBefore.push_back(breakBefore);
    Characters.push_back(c);
    if (c == U' ') {
      Trailing += glyph.Advance;
    } else {
      Width += Trailing + glyph.Advance;
      Trailing = 0;
    }
  }

  // Undoes Push, on a line that must not be empty. Taking the b from "a b" leaves Width 14 at
  // first; the loop then moves the space's 4 over to Trailing.
  void Pop() {
    const float advance = Glyphs.back().Advance;
    const bool space = Characters.back() == U' ';
    Glyphs.pop_back();
    BreakBefore.pop_back();
    Characters.pop_back();
    if (space) {
      Trailing -= advance;
      return;
    }
    Width -= advance;
    // The spaces before it now end the line.
    for (size_t k = Characters.size(); k-- > 0 && Characters[k] == U' ';) {
      Width -= Glyphs[k].Advance;
      Trailing += Glyphs[k].Advance;
    }
  }

  // Moves its glyphs from `from` on to the start of a new line.
  Line Split(size_t from) {
    // Copied through Push and removed through Pop, so that both lines end with the right Width and
    // Trailing.
    Line next;
    for (size_t k = from; k < Glyphs.size(); ++k) next.Push(Glyphs[k], Characters[k], BreakBefore[k]);
    while (Glyphs.size() > from) Pop();
    return next;
  }
};

}  // namespace

struct Fonts::Impl {
  FT_Library Library = nullptr;
  std::array<FT_Face, kFaceFiles.size()> Faces{};
  std::map<std::tuple<int, uint32_t, int>, float> Advances;
  // The icon font's glyphs by name: FreeType finds a name by walking every glyph's, and icons are asked for by name
  // every frame.
  std::map<std::string, FT_UInt, std::less<>> Icons;
  GlyphAtlas Atlas;

  // A width of 0 tells FreeType to use the height for both. The size stays on the face until the
  // next call.
  FT_Face Sized(int face, int pixels) {
    FT_Set_Pixel_Sizes(Faces[face], 0, static_cast<FT_UInt>(pixels));
    return Faces[face];
  }

  float Advance(int face, uint32_t index, int pixels) {
    const auto key = std::tuple(face, index, pixels);
    if (const auto found = Advances.find(key); found != Advances.end()) return found->second;
    FT_Face sized = Sized(face, pixels);
    // FreeType gives advances in 64ths of a pixel, so 640 is 10 pixels. A glyph that fails to load
    // is remembered with an advance of 0 and not tried again.
    const float advance = FT_Load_Glyph(sized, index, FT_LOAD_DEFAULT) == 0 ? sized->glyph->advance.x / 64.0f : 0;
    return Advances[key] = advance;
  }

  // Null when the glyph cannot be rendered. The bitmap belongs to the face's slot and lasts only
  // until its next load, so it goes to the atlas at once.
  const AtlasGlyph* Glyph(int face, uint32_t index, int pixels) {
    const GlyphAtlas::Key key(face, index, pixels);
    if (const AtlasGlyph* found = Atlas.Find(key)) return found;
    FT_Face sized = Sized(face, pixels);
    if (FT_Load_Glyph(sized, index, FT_LOAD_RENDER) != 0) return nullptr;
    const FT_GlyphSlot slot = sized->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    return &Atlas.Insert(key, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
                         static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top), bitmap.buffer,
                         bitmap.pitch);
  }

  // FreeType answers 0 for a character the face lacks, which sends the search on to the Chinese
  // face and at last to a question mark in the Latin one.
  std::pair<int, uint32_t> Resolve(char32_t c, FontWeight weight) {
    const int latin = static_cast<int>(weight);
    if (const FT_UInt index = FT_Get_Char_Index(Faces[latin], c)) return {latin, index};
    if (const FT_UInt index = FT_Get_Char_Index(Faces[kChineseFace], c)) return {kChineseFace, index};
    return {latin, FT_Get_Char_Index(Faces[latin], U'?')};
  }

  // Lines broken at spaces and between ideographs, each no wider than `maxWidth` unless one word is.
  std::vector<Line> Break(const std::u32string& text, const std::vector<size_t>& bytes, int pixels, FontWeight weight,
                          float maxWidth) {
    std::vector<Line> lines(1);
    char32_t previous = U'\n';
    for (size_t i = 0; i < text.size(); ++i) {
      const char32_t c = text[i];
      // A newline always opens another line, so "a\n" makes two, and an empty text still has one.
      if (c == U'\n') {
        lines.emplace_back();
        previous = c;
        continue;
      }
      const auto [face, index] = Resolve(c, weight);
      const LaidGlyph glyph{.Face = face, .Index = index, .Advance = Advance(face, index, pixels), .Byte = bytes[i]};
      const bool breakBefore = previous == U' ' || IsIdeograph(c) || IsIdeograph(previous);
      // A space never starts a new line; it hangs at the end of the one it follows.
      if (Line& line = lines.back(); c != U' ' && !line.Glyphs.empty() && line.Width + glyph.Advance > maxWidth) {
        size_t cut = line.Glyphs.size();
        // Looks back for the last glyph that may start a line. When d overflows "ab c", the flag
        // on c gives a cut of 3, so c moves down and d joins it. With no such glyph, or only the
        // line's first, the cut stays at the end and the word itself is broken, since a cut of 0
        // would leave an empty line.
        if (!breakBefore) {
          while (cut > 0 && !line.BreakBefore[cut - 1]) --cut;
          cut = cut > 0 ? cut - 1 : line.Glyphs.size();
          if (cut == 0) cut = line.Glyphs.size();
        }
        Line next = line.Split(cut);
        lines.push_back(std::move(next));
      }
      // Asked for again, since adding a line may have moved the others in memory.
      lines.back().Push(glyph, c, breakBefore);
      previous = c;
    }
    return lines;
  }
};

Fonts::Fonts() : _impl(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&_impl->Library) != 0) throw std::runtime_error("FreeType would not start");
  for (size_t i = 0; i < kFaceFiles.size(); ++i) {
    if (FT_New_Face(_impl->Library, kFaceFiles[i], 0, &_impl->Faces[i]) != 0) {
      throw std::runtime_error(fmt::format("the font {} is missing", kFaceFiles[i]));
    }
  }
}

Fonts::~Fonts() {
  // The faces go first: FT_Done_FreeType frees those still open, and their handles would then
  // dangle.
  for (FT_Face face : _impl->Faces) {
    if (face) FT_Done_Face(face);
  }
  FT_Done_FreeType(_impl->Library);
}

TextLayout Fonts::LayOut(std::string_view utf8, const TextStyle& style, Vec2 box) {
  std::vector<size_t> bytes;
  const std::u32string text = DecodeUtf8(utf8, &bytes);
  float size = std::max(1.0f, style.Size);
  for (;;) {
    const int pixels = std::max(1, static_cast<int>(std::lround(size)));
    // Line metrics come from the Latin face even where the Chinese one fills in, so all lines are
    // equally high. FreeType's descender is negative below the baseline, hence the sign.
    FT_Face latin = _impl->Sized(static_cast<int>(style.Weight), pixels);
    const float ascender = latin->size->metrics.ascender / 64.0f;
    const float descender = -latin->size->metrics.descender / 64.0f;
    const float lineHeight = latin->size->metrics.height / 64.0f * style.LineSpacing;
    std::vector<Line> lines =
        _impl->Break(text, bytes, pixels, style.Weight, style.Wrap ? box.x : std::numeric_limits<float>::infinity());
    float width = 0;
    for (const Line& line : lines) width = std::max(width, line.Width);
    const float height = lineHeight * static_cast<float>(lines.size());
    const bool fits = width <= box.x + 0.5f && height <= box.y + 0.5f;
    if (!fits && style.Overflow == TextOverflow::Shrink && pixels > style.MinSize) {
      // With a MinSize of 12, a size of 20 goes to 18, 16, 14 and 12 until the text fits; at 12 it
      // is kept even if it does not, with Fits false.
      size = std::max(style.MinSize, std::floor(size * 0.92f));
      continue;
    }
    TextLayout layout{.PixelSize = static_cast<float>(pixels), .LineHeight = lineHeight, .Fits = fits};
    if (!fits && style.Overflow == TextOverflow::Ellipsis) {
      // A box 100 high with lines of 30 keeps 3; at least one line stays, however low the box.
      const size_t kept = std::clamp<size_t>(static_cast<size_t>(box.y / std::max(lineHeight, 1.0f)), 1, lines.size());
      lines.resize(kept);
      Line& last = lines.back();
      const auto [face, index] = _impl->Resolve(kEllipsis, style.Weight);
      const LaidGlyph dots{
          .Face = face, .Index = index, .Advance = _impl->Advance(face, index, pixels), .Byte = utf8.size()};
      // Spaces go too, so that the dots follow a visible character; if nothing else fits, they
      // stand alone.
      while (!last.Glyphs.empty() && (last.Width + dots.Advance > box.x || last.Characters.back() == U' ')) {
        last.Pop();
      }
      last.Push(dots, kEllipsis, false);
      // Measured again, since the widest line may be among those dropped.
      width = 0;
      for (const Line& line : lines) width = std::max(width, line.Width);
    }
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The share of the spare room that goes before the text. When the text is larger than its box
    // the room is negative, and a half lets it stick out equally on both sides.
    const float alignY[] = {0, 0.5f, 1};
    const float alignX[] = {0, 0.5f, 1};
    const float top = (box.y - blockHeight) * alignY[static_cast<int>(style.VerticalAlign)];
    for (size_t i = 0; i < lines.size(); ++i) {
      float x = (box.x - lines[i].Width) * alignX[static_cast<int>(style.HorizontalAlign)];
      // Room beyond the ascender and descender is split above and below: a line of 30 with 20 and
      // 5 has its baseline at 22.5.
      const float baseline =
          top + lineHeight * static_cast<float>(i) + (lineHeight - ascender - descender) / 2 + ascender;
      for (LaidGlyph glyph : lines[i].Glyphs) {
        glyph.Pen = {x, baseline};
        x += glyph.Advance;
        layout.Glyphs.push_back(glyph);
      }
    }
    layout.Size = {width, blockHeight};
    layout.Lines = static_cast<int>(lines.size());
    return layout;
  }
}

Vec2 Fonts::Measure(std::string_view utf8, float size, FontWeight weight, float maxWidth) {
  const TextStyle style{.Size = size, .Weight = weight, .Wrap = std::isfinite(maxWidth)};
  // Only the size is of use here: the pens are reckoned against a box of infinite height.
  return LayOut(utf8, style, {maxWidth, std::numeric_limits<float>::infinity()}).Size;
}

std::optional<uint32_t> Fonts::IconGlyph(std::string_view name) {
  auto found = _impl->Icons.find(name);
  if (found == _impl->Icons.end()) {
    std::string key(name);
    const FT_UInt index = FT_Get_Name_Index(_impl->Faces[kIconFace], key.c_str());
    // An unknown name is kept as 0, so it costs the walk only once as well.
    found = _impl->Icons.emplace(std::move(key), index).first;
  }
  if (found->second == 0) return std::nullopt;
  return found->second;
}

void Fonts::DrawText(Painter& painter, const TextLayout& layout, Vec2 topLeft, Color color) {
  std::vector<AlphaQuad> quads;
  const int pixels = static_cast<int>(layout.PixelSize);
  // A text that fills the atlas starts it afresh part way through, and the glyphs found before then point at
  // pixels that hold others now: it is laid once more, wholly in the new atlas, unless it alone overflows it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int starts = _impl->Atlas.Starts();
    quads.clear();
    for (const LaidGlyph& glyph : layout.Glyphs) {
      const AtlasGlyph* found = _impl->Glyph(glyph.Face, glyph.Index, pixels);
      if (!found || found->Width == 0) continue;
      // Pens count down from the top while the painter's y goes up. With the top at 500, a pen at
      // 20 and a glyph rising 15 above the baseline, its upper edge is at 495.
      const Vec2 corner{topLeft.x + glyph.Pen.x + found->Left, topLeft.y - glyph.Pen.y + found->Top};
      quads.push_back(
          {{{corner.x, corner.y - found->Height}, {corner.x + found->Width, corner.y}}, found->UvMin, found->UvMax});
    }
    if (_impl->Atlas.Starts() == starts) break;
  }
  // The atlas is uploaded after the last glyph has gone in, so that new ones are there to draw.
  if (!quads.empty()) painter.DrawAlphaQuads(_impl->Atlas.Upload(), quads, color);
}

void Fonts::DrawIcon(Painter& painter, uint32_t glyph, const Rect& place, Color color) {
  // The shorter side sets the size: a place of 40 by 24 gets an icon of 24 pixels.
  const float side = std::min(place.Size().x, place.Size().y);
  const int pixels = std::max(1, static_cast<int>(std::lround(side)));
  // One glyph needs no second attempt, as no earlier quad can be left pointing at old pixels.
  const AtlasGlyph* found = _impl->Glyph(kIconFace, glyph, pixels);
  if (!found || found->Width == 0) return;
  // The icon font's glyphs sit on an em square; centre the drawn pixels rather than the pen.
  const Vec2 centre = place.Centre();
  const Vec2 half{found->Width / 2.0f, found->Height / 2.0f};
  const AlphaQuad quad{{centre - half, centre + half}, found->UvMin, found->UvMax};
  painter.DrawAlphaQuads(_impl->Atlas.Upload(), std::span(&quad, 1), color);
}

}  // namespace engine
