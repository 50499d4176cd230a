/*
 * Lays out a label at pixel size and draws it. Draw goes through Layout, which keeps its result
 * until the revision, the placed box or the scale changes; PreferredSize measures separately, in
 * canvas units.
 */
#include "engine/ui/text.h"

#include "engine/content/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_box.h"

namespace engine {

REGISTER_TYPE(Text);

void Text::Describe(Fields& fields) {
  Graphic::Describe(fields);
  FIELD(_text);
  FIELD(_size);
  FIELD(_weight);
  FIELD(_alignX);
  FIELD(_alignY);
  FIELD(_wrap);
  FIELD(_overflow);
  FIELD(_lineSpacing);
  FIELD(_minSize);
  fields.Check(_size > 0 && _minSize > 0, "a text needs a size");
  fields.Check(_lineSpacing > 0, "_lineSpacing must be positive");
  // The fields may have been written.
  ++_revision;
}

TextStyle Text::StyleAt(float scale) const {
  return {.Size = _size * scale,
          .Weight = _weight,
          .LineSpacing = _lineSpacing,
          .Wrap = _wrap,
          .Overflow = _overflow,
          .HorizontalAlign = _alignX,
          .VerticalAlign = _alignY,
          .MinSize = _minSize * scale};
}

const TextLayout& Text::Layout() {
  const Rect place = PlacedRect(Self());
  const float scale = PlacedScale(Self());
  if (_laidRevision != _revision || _laidBox != place.Size() || _laidScale != scale) {
    _laid = SystemOf<Fonts>().LayOut(_text, StyleAt(scale), place.Size());
    _laidRevision = _revision;
    _laidBox = place.Size();
    _laidScale = scale;
  }
  return _laid;
}

// The height is unbounded and the overflow forced to Visible, so the present box has no say in the
// answer. The kept layout is neither used nor replaced, so each call does the whole work again.
Vec2 Text::PreferredSize(float width) {
  TextStyle style = StyleAt(1);
  style.Overflow = TextOverflow::Visible;
  return SystemOf<Fonts>().LayOut(_text, style, {width, std::numeric_limits<float>::infinity()}).Size;
}

void Text::Draw(Painter& painter, const Rect& place, float /*scale*/) {
  const Color color = DrawnColor();
  if (color.A <= 0 || _text.empty()) return;
  // Layout positions run down from the top left while the rectangle's y runs up, hence Max.y.
  SystemOf<Fonts>().DrawText(painter, Layout(), {place.Min.x, place.Max.y}, color);
}

}  // namespace engine
