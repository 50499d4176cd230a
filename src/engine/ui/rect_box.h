#pragma once

// The place of a UI element inside its parent's rectangle. Sizes and offsets are in canvas units (1920x1080 for the
// whole canvas); the placed rectangle is in pixels from the bottom left.

#include "engine/render/painter.h"
#include "engine/scene/component.h"

namespace engine {

class RectBox final : public Component {
 public:
  void Describe(Fields& fields) override;

  // 0..1 of the parent's rectangle, from its bottom left. Equal anchors pin a point; apart, they stretch.
  Vec2 AnchorMin() const { return _anchorMin; }
  Vec2 AnchorMax() const { return _anchorMax; }
  void SetAnchors(Vec2 min, Vec2 max) {
    _anchorMin = min;
    _anchorMax = max;
  }
  // The point of the box that the offset places, 0..1 of its own size.
  Vec2 Pivot() const { return _pivot; }
  void SetPivot(Vec2 pivot) { _pivot = pivot; }
  // From the anchors' point under the pivot to the pivot.
  Vec2 Offset() const { return _offset; }
  void SetOffset(Vec2 offset) { _offset = offset; }
  // The size where the anchors meet; where they stretch, what is added to the stretched size.
  Vec2 Size() const { return _size; }
  void SetSize(Vec2 size) { _size = size; }

  // As of the last layout, in pixels; the object's local scale is applied around the pivot.
  const Rect& Placed() const { return _placed; }
  // Pixels per canvas unit here, the canvas's scale times the local scales on the way down.
  float Scale() const { return _scale; }
  // The placed size in canvas units, without this box's own scale.
  Vec2 UnitSize() const;

  // Called by the layout pass, parents first.
  void Place(const Rect& parent, float parentScale);
  // Again, in the same parent, after a layout changed the fields.
  void Replace() { Place(_parent, _parentScale); }

 private:
  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  Vec2 _offset;
  Vec2 _size{100, 100};
  Rect _placed;
  Rect _parent;
  float _scale = 1;
  float _parentScale = 1;
};

// The rectangle that an object is drawn in: its own box's, or the nearest one above it. Empty without any.
Rect PlacedRect(const SceneObject& object);
float PlacedScale(const SceneObject& object);

}  // namespace engine
