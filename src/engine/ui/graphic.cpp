/*
 * Draws the UI's panels, pictures, partial fills and font icons into rectangles already placed in
 * pixels. Image turns its canvas-unit settings into pixels with `scale` and hands the painter one
 * box, or a chain of discs for a radial fill. Icon keeps a name and looks its glyph up in the
 * shared Fonts when it is checked, set or drawn. Both take their colour from DrawnColor and draw
 * nothing at alpha 0.
 */
#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/content/fields.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "engine/ui/fonts.h"

namespace engine {

REGISTER_TYPE(Icon);

void Graphic::Describe(Fields& fields) {
  FIELD(_color);
  FIELD(_takesTouches);
}

namespace ui {

REGISTER_TYPE(Image);

void Image::Describe(Fields& fields) {
  Graphic::Describe(fields);
  FIELD(_cornerRadius);
  FIELD(_fillMethod);
  FIELD(_fill);
  FIELD(_ringWidth);
  FIELD(_preserveAspect);
  FIELD(_shadow);
  FIELD(_outline);
  // SetFillAmount clamps, but a value read from data does not pass through it, so it is checked
  // here.
  fields.Check(_fill >= 0 && _fill <= 1, "_fill is a fraction, 0..1");
}

void Image::Draw(Painter& painter, const Rect& place, float scale) {
  const Color color = DrawnColor();
  if (color.A <= 0 || _fill <= 0) return;
  // The ring takes the colour and ring width alone; picture, shadow, outline and corner radius
  // play no part in it.
  if (_fillMethod == FillMethod::Radial) {
    DrawRadial(painter, place, scale, color);
    return;
  }
  Rect shown = place;
  if (_preserveAspect && _picture && _picture->Height() > 0) {
    const float aspect = static_cast<float>(_picture->Width()) / static_cast<float>(_picture->Height());
    const Vec2 size = place.Size();
    // The largest size of the picture's shape that fits, centred. A 200 by 100 picture in a 300 by
    // 100 box has aspect 2 against the box's 3, so the height rules and it draws 200 by 100.
    const Vec2 fitted = size.x / size.y > aspect ? Vec2(size.y * aspect, size.y) : Vec2(size.x, size.x / aspect);
    shown = {place.Centre() - fitted / 2.0f, place.Centre() + fitted / 2.0f};
  }
  Fill fill{.Tint = color,
            .CornerRadius = _cornerRadius * scale,
            .Picture = _picture.get(),
            .Shadow = _shadow * scale,
            .Outline = _outline * scale};
  if (_fillMethod == FillMethod::Horizontal) {
    // The box and the UVs are cut by the same fraction, so a partly filled picture is cropped, not
    // squeezed.
    shown.Max.x = LerpUnclamped(shown.Min.x, shown.Max.x, _fill);
    fill.UvMax.x = _fill;
  } else if (_fillMethod == FillMethod::Vertical) {
    shown.Max.y = LerpUnclamped(shown.Min.y, shown.Max.y, _fill);
    // The fill rises from the bottom, and the bottom of the picture is at v 1, so it keeps the
    // range from 1 - _fill to 1.
    fill.UvMin.y = 1 - _fill;
  }
  // A fill narrower than its corners would bulge; the corners shrink with it.
  fill.CornerRadius = std::min(fill.CornerRadius, std::min(shown.Size().x, shown.Size().y) / 2);
  painter.DrawRect(shown, fill);
}

// A ring of beads, clockwise from the top: the painter draws only boxes, and touching discs read as an arc.
void Image::DrawRadial(Painter& painter, const Rect& place, float scale, Color color) const {
  const float width = std::max(2.0f, _ringWidth * scale);
  const float radius = std::min(place.Size().x, place.Size().y) / 2 - width / 2;
  if (radius <= 0) return;
  // Beads sit about a third of their width apart so that they overlap. A ring 10 wide in a 110
  // pixel square has radius 50, and 314 / 3.5 gives 89 beads; half a fill shows 45 of them.
  const int beads = std::max(8, static_cast<int>(2 * kPi * radius / (width * 0.35f)));
  const int shown = static_cast<int>(std::ceil(_fill * static_cast<float>(beads)));
  const Fill fill{.Tint = color, .CornerRadius = width / 2};
  for (int i = 0; i < shown; ++i) {
    const float angle = 2 * kPi * std::min(static_cast<float>(i) / static_cast<float>(beads), _fill);
    const Vec2 centre = place.Centre() + Vec2(std::sin(angle), std::cos(angle)) * radius;
    painter.DrawRect({centre - width / 2, centre + width / 2}, fill);
  }
}

}  // namespace ui

void Icon::Describe(Fields& fields) {
  Graphic::Describe(fields);
  REQUIRED_FIELD(_glyph);
  FIELD(_fraction);
  fields.Check(SystemOf<Fonts>().IconGlyph(_glyph).has_value(), "the icon font has no glyph of that name");
}

// The name is tested before it is stored, so a failed call keeps the old glyph.
bool Icon::SetGlyph(std::string name) {
  if (!SystemOf<Fonts>().IconGlyph(name)) {
    LogError("the icon font has no glyph named \"{}\"", name);
    return false;
  }
  _glyph = std::move(name);
  return true;
}

void Icon::Draw(Painter& painter, const Rect& place, float /*scale*/) {
  const Color color = DrawnColor();
  const std::optional<uint32_t> glyph = SystemOf<Fonts>().IconGlyph(_glyph);
  if (!glyph || color.A <= 0) return;
  const Vec2 half = place.Size() * (_fraction / 2);
  SystemOf<Fonts>().DrawIcon(painter, *glyph, {place.Centre() - half, place.Centre() + half}, color);
}

}  // namespace engine
