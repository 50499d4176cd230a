/*
 * Packs glyph coverage into rows of a square picture in memory and sends the texture just the band
 * of rows touched since the last upload. Insert copies a bitmap in, files its place and UVs under
 * the key and widens that band; Upload writes the band and empties it. When no room is left,
 * Insert wipes the picture, so entries handed out earlier no longer hold.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>

#include "engine/render/texture.h"

namespace engine {

GlyphAtlas::GlyphAtlas() : _pixels(kSide, kSide) {
  for (size_t i = 0; i < _pixels.Pixels.size(); i += 4)
    _pixels.Pixels[i] = _pixels.Pixels[i + 1] = _pixels.Pixels[i + 2] = 255;
}

GlyphAtlas::~GlyphAtlas() = default;

const AtlasGlyph* GlyphAtlas::Find(const Key& key) const {
  const auto found = _glyphs.find(key);
  return found == _glyphs.end() ? nullptr : &found->second;
}

const AtlasGlyph& GlyphAtlas::Insert(const Key& key, int width, int height, float left, float top, const uint8_t* rows,
                                     int pitch) {
  // Leaves a pixel of margin on both sides: an oversized glyph is cropped to 1022 and so fits an
  // empty atlas.
  width = std::min(width, kSide - 2);
  height = std::min(height, kSide - 2);
  // At x 1000 a glyph 30 wide would need 1031, so it opens a new row.
  if (_x + width + 1 > kSide) {
    _x = 1;
    _y += _rowHeight + 1;
    _rowHeight = 0;
  }
  if (_y + height + 1 > kSide) {
    _glyphs.clear();
    for (size_t i = 3; i < _pixels.Pixels.size(); i += 4) _pixels.Pixels[i] = 0;
    _x = _y = 1;
    _rowHeight = 0;
    // The wiped pixels must reach the texture too, so the whole height is dirty.
    _dirtyTop = 0;
    _dirtyBottom = kSide;
    ++_starts;
  }
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) _pixels.At(_x + column, _y + row)[3] = rows[row * pitch + column];
  }
  const float side = kSide;
  AtlasGlyph glyph{.Width = width,
                   .Height = height,
                   .Left = left,
                   .Top = top,
                   .UvMin = {_x / side, _y / side},
                   .UvMax = {(_x + width) / side, (_y + height) / side}};
  _dirtyTop = std::min(_dirtyTop, _y);
  _dirtyBottom = std::max(_dirtyBottom, _y + height);
  _x += width + 1;
  _rowHeight = std::max(_rowHeight, height);
  return _glyphs[key] = glyph;
}

const Texture& GlyphAtlas::Upload() {
  if (!_texture) {
    _texture = std::make_unique<Texture>(kSide, kSide, TextureFormat::Alpha, true);
    _dirtyTop = 0;
    _dirtyBottom = kSide;
  }
  if (_dirtyTop < _dirtyBottom) {
    Image band(kSide, _dirtyBottom - _dirtyTop);
    std::copy_n(_pixels.At(0, _dirtyTop), band.Pixels.size(), band.Pixels.begin());
    // Glyphs drawn before the atlas started afresh sampled pixels that now hold others: a new page tells the
    // kept HUD so. New glyphs alone leave the page as it was.
    if (_starts != _startsUploaded)
      _texture->Write(0, _dirtyTop, band);
    else
      _texture->Extend(0, _dirtyTop, band);
    _startsUploaded = _starts;
    // An empty band: the next glyph's min and max replace both ends.
    _dirtyTop = kSide;
    _dirtyBottom = 0;
  }
  return *_texture;
}

}  // namespace engine
