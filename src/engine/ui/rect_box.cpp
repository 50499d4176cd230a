/*
 * Works out a box's pixel rectangle from its parent's rectangle, its anchors, pivot, offset and
 * size. Place stores the result with its scale, and the free functions read them from the nearest
 * box at or above an object, so they show the last placement.
 */
#include "engine/ui/rect_box.h"

#include "engine/content/fields.h"

namespace engine {

REGISTER_TYPE(RectBox);

void RectBox::Describe(Fields& fields) {
  // One anchor pins both corners to the same point.
  if (const std::optional<Node> anchor = fields.Take("_anchor")) {
    Read(*anchor, _anchorMin);
    _anchorMax = _anchorMin;
  }
  FIELD(_anchorMin);
  FIELD(_anchorMax);
  FIELD(_pivot);
  FIELD(_offset);
  FIELD(_size);
  fields.Check(_anchorMin.x <= _anchorMax.x && _anchorMin.y <= _anchorMax.y, "an anchor's minimum exceeds its maximum");
}

// A box scaled to 0 has no size in units; this avoids the division.
Vec2 RectBox::UnitSize() const { return _scale > 0 ? _placed.Size() / _scale : Vec2(0); }

void RectBox::Place(const Rect& parent, float parentScale) {
  _parent = parent;
  _parentScale = parentScale;
  const Vec3 local = Self().LocalScale();
  _scale = parentScale * local.x;
  const Vec2 low = parent.Min + parent.Size() * _anchorMin;
  const Vec2 high = parent.Min + parent.Size() * _anchorMax;
  // The size adds to the span between the anchors: across a parent 800 pixels wide at scale 2, a
  // size of -20 leaves 760.
  const Vec2 size = ((high - low) + _size * parentScale) * Vec2(local.x, local.y);
  const Vec2 pivot = low + (high - low) * _pivot + _offset * parentScale;
  // The pivot point stays put while local scale grows the box around it.
  _placed = {pivot - size * _pivot, pivot - size * _pivot + size};
}

Rect PlacedRect(const SceneObject& object) {
  for (const SceneObject* at = &object; at; at = at->Parent().Get()) {
    if (const Ref<RectBox> box = at->Get<RectBox>()) return box->Placed();
  }
  return {};
}

float PlacedScale(const SceneObject& object) {
  for (const SceneObject* at = &object; at; at = at->Parent().Get()) {
    if (const Ref<RectBox> box = at->Get<RectBox>()) return box->Scale();
  }
  return 1;
}

}  // namespace engine
