#pragma once

#include <string>

#include "engine/ui/fonts.h"
#include "engine/ui/graphic.h"

namespace engine {

// A label in UTF-8, Latin and Chinese alike, laid out in its object's rectangle. Sizes are canvas units.
class Text final : public Graphic {
 public:
  Text() { _takesTouches = false; }
  void Describe(Fields& fields) override;
  void Draw(Painter& painter, const Rect& place, float scale) override;
  std::string ShownText() const override { return _text; }

  const std::string& Value() const { return _text; }
  void SetValue(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    ++_revision;
  }

  // As drawn in the rectangle of the last layout; positions in pixels from its top left, y down.
  const TextLayout& Layout();
  // The size the text wants in canvas units, wrapped at `width` units when it wraps.
  Vec2 PreferredSize(float width);

 private:
  TextStyle StyleAt(float scale) const;

  std::string _text;
  float _size = 36;
  FontWeight _weight = FontWeight::Medium;
  AlignX _alignX = AlignX::Left;
  AlignY _alignY = AlignY::Middle;
  bool _wrap = false;
  TextOverflow _overflow = TextOverflow::Visible;
  float _lineSpacing = 1;
  float _minSize = 14;

  // The last layout and what it was made from, since most labels stay the same from frame to frame: a text is told
  // apart by its revision, so a long one costs nothing to keep.
  uint64_t _revision = 0;
  TextLayout _laid;
  uint64_t _laidRevision = ~uint64_t{0};
  Vec2 _laidBox{-1, -1};
  float _laidScale = -1;
};

}  // namespace engine
