#pragma once

// Rendered glyphs packed in rows into one alpha picture, uploaded to the GPU only when drawn.

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "engine/math/math.h"
#include "engine/render/image.h"

namespace engine {

class Texture;

struct AtlasGlyph {
  int Width = 0;
  int Height = 0;
  // From the pen to the bitmap's left edge, and up from the baseline to its top, in pixels.
  float Left = 0;
  float Top = 0;
  Vec2 UvMin;
  Vec2 UvMax;
};

class GlyphAtlas {
 public:
  static constexpr int kSide = 1024;
  using Key = std::tuple<int, uint32_t, int>;

  GlyphAtlas();
  ~GlyphAtlas();

  const AtlasGlyph* Find(const Key& key) const;
  // How many times it has started afresh.
  int Starts() const { return _starts; }
  // Copies an 8-bit coverage bitmap in. When the atlas is full it starts afresh, and earlier entries are gone.
  const AtlasGlyph& Insert(const Key& key, int width, int height, float left, float top, const uint8_t* rows,
                           int pitch);
  // The texture with everything inserted so far; needs the window's context. It turns to a new page (Texture::Page)
  // when the atlas has started afresh since the last upload.
  const Texture& Upload();

 private:
  Image _pixels;
  std::map<Key, AtlasGlyph> _glyphs;
  std::unique_ptr<Texture> _texture;
  int _x = 1, _y = 1, _rowHeight = 0;
  int _dirtyTop = kSide, _dirtyBottom = 0;
  int _starts = 0;
  // How many times it had started afresh when the texture was last written.
  int _startsUploaded = 0;
};

}  // namespace engine
