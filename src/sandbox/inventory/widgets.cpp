/*
 * Declares the widgets' loadable fields with their checks, and draws an item's picture on demand.
 * ItemPicture asks the renderer for its icon at the first Draw, then reuses that texture until
 * SetTemplate receives a different path.
 */
#include "sandbox/inventory/widgets.h"

#include "engine/content/fields.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/fonts.h"

namespace sandbox {

REGISTER_TYPE(ButtonWidget);
REGISTER_TYPE(ItemPicture);
REGISTER_TYPE(DragNDropWidget);

void ButtonWidget::Describe(Fields& fields) {
  REQUIRED_FIELD(Button);
  REQUIRED_FIELD(BG);
  REQUIRED_FIELD(Ico);
  FIELD(HighlightedCircle);
}

void ItemPicture::Describe(Fields& fields) {
  Graphic::Describe(fields);
  FIELD(_template);
  FIELD(_size);
  fields.Check(_size >= 16 && _size <= 1024, "_size is in pixels, 16..1024");
}

void ItemPicture::SetTemplate(std::string path) {
  // Setting the same path again keeps the finished picture, so repeated SetUp calls cost no new
  // rendering.
  if (path == _template) return;
  _template = std::move(path);
  _picture.reset();
  _drawn = false;
}

void ItemPicture::Draw(Painter& painter, const Rect& place, float /*scale*/) {
  if (!_drawn && !_template.empty()) {
    _picture = SystemOf<Renderer>().Icon(_template, _size);
    // Set even if no picture came back, so a failed icon is not requested again every frame; a new
    // path clears it.
    _drawn = true;
  }
  const Color color = DrawnColor();
  if (!_picture || color.A <= 0) return;
  const Vec2 size = place.Size();
  // The picture stays square and centred: a 200 by 120 place gives a side of 120, leaving 40 free
  // at left and right.
  const float side = std::min(size.x, size.y);
  const Vec2 half(side / 2);
  painter.DrawRect({place.Centre() - half, place.Centre() + half}, {.Tint = color, .Picture = _picture.get()});
}

void DragNDropWidget::Describe(Fields& fields) {
  REQUIRED_FIELD(_imageIco);
  REQUIRED_FIELD(_mainImage);
  REQUIRED_FIELD(WhiteBG);
  FIELD(HighlightCircle);
  FIELD(LockIco);
  FIELD(LockGlyph);
  FIELD(LockedTint);
  // Checked even when LockIco is unset, so LockGlyph must always name a glyph in the icon font.
  fields.Check(SystemOf<Fonts>().IconGlyph(LockGlyph).has_value(), "the icon font has no glyph named by LockGlyph");
}

void DragNDropWidget::SetUp(std::string icon) { _imageIco->SetTemplate(std::move(icon)); }

}  // namespace sandbox
