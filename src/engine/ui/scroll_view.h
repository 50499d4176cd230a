#pragma once

// A list that a finger drags, with inertia and an elastic edge, and that the wheel scrolls. Put it on the viewport,
// beside a Mask; the content is a child box whose top left the view moves.

#include "engine/input/pointer.h"
#include "engine/scene/component.h"

namespace engine {

class RectBox;

class ScrollView final : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
 public:
  void Describe(Fields& fields) override;
  void StartStep() override;
  void FrameStep() override;

  // How far the content has moved from its top left, in canvas units: x leftwards, y upwards, both 0 at rest.
  Vec2 Position() const;
  // 0..1 of the scrollable range on each axis, 0 at the top left.
  void ScrollTo(Vec2 normalized);
  Vec2 ContentSize() const;
  Vec2 ViewSize() const;
  bool IsDragging() const { return _dragging; }
  // In canvas units a second.
  Vec2 Velocity() const { return _velocity; }

  // Also for code that hands a drag on, such as a cell that turns out to be scrolling its list.
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnScroll(const PointerEvent& event) override;

 private:
  Vec2 Range() const;
  Vec2 Overshoot(Vec2 position) const;
  Vec2 Masked(Vec2 v) const { return {_horizontal ? v.x : 0, _vertical ? v.y : 0}; }
  // True, with the content put in the middle, when the content is short and asks for that.
  bool Centred();
  void SetPosition(Vec2 position);

  Ref<RectBox> _content;
  bool _horizontal = false;
  bool _vertical = true;
  // Seconds the elastic edge takes to spring back, roughly.
  float _elasticity = 0.1f;
  // What is left of the speed after a second of coasting.
  float _deceleration = 0.135f;
  // Canvas units a wheel step moves.
  float _wheelStep = 120;
  // Content narrower than a horizontal view rests in its middle and does not move.
  bool _centreWhenShort = false;

  bool _dragging = false;
  Vec2 _pointerStart;
  Vec2 _contentStart;
  Vec2 _lastPosition;
  Vec2 _velocity;
  Vec2 _springSpeed;
};

}  // namespace engine
