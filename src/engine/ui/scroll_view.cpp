/*
 * Turns drags, wheel steps and leftover speed into the offset of a content box. The handlers and
 * FrameStep work on a position that is 0 at the top left and write it back through SetPosition,
 * which leaves an axis that does not scroll alone. During a drag OnDrag places the content and
 * FrameStep only measures its speed; afterwards FrameStep coasts on that speed or springs back
 * from beyond an edge. StartStep has to set the content's anchors and pivot before these positions
 * hold.
 */
#include "engine/ui/scroll_view.h"

#include <cmath>

#include "engine/content/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_box.h"

namespace engine {
namespace {

REGISTER_TYPE(ScrollView);

// How far content dragged `over` units past its edge shows: less and less, never more than the view.
float Rubber(float over, float view) {
  // Without a size there is nothing to divide by, and the content stops dead at its edge.
  if (view <= 0) return 0;
  // In a view of 1000, 100 past the edge shows as about 52, and 1000 as about 355.
  return (1 - 1 / (std::abs(over) * 0.55f / view + 1)) * view * Sign(over);
}

// A critically damped spring toward `target`, as smooth from any start.
float SmoothDamp(float current, float target, float& speed, float seconds, float dt) {
  const float omega = 2 / std::max(seconds, 1e-4f);
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float pull = (speed + omega * change) * dt;
  speed = (speed - omega * pull) * decay;
  return target + (change + pull) * decay;
}

}  // namespace

void ScrollView::Describe(Fields& fields) {
  REQUIRED_FIELD(_content);
  FIELD(_horizontal);
  FIELD(_vertical);
  FIELD(_elasticity);
  FIELD(_deceleration);
  FIELD(_wheelStep);
  FIELD(_centreWhenShort);
  fields.Check(_deceleration >= 0 && _deceleration < 1, "_deceleration is what is left after a second, 0..1");
}

void ScrollView::StartStep() {
  // The view moves the content's top left, so that is where it hangs.
  const Vec2 low = _content->AnchorMin();
  const Vec2 high = _content->AnchorMax();
  // The content hangs from the top in either case; without horizontal scrolling it keeps its x
  // anchors, so it can still stretch across the view.
  _content->SetAnchors({_horizontal ? 0 : low.x, 1}, {_horizontal ? 0 : high.x, 1});
  _content->SetPivot({0, 1});
}

Vec2 ScrollView::ContentSize() const { return _content->UnitSize(); }

Vec2 ScrollView::ViewSize() const {
  const Ref<RectBox> box = Self().Get<RectBox>();
  return box ? box->UnitSize() : Vec2(0);
}

Vec2 ScrollView::Range() const { return glm::max(ContentSize() - ViewSize(), Vec2(0)); }

Vec2 ScrollView::Position() const { return {-_content->Offset().x, _content->Offset().y}; }

void ScrollView::ScrollTo(Vec2 normalized) {
  _velocity = _springSpeed = {};
  SetPosition(glm::clamp(normalized, Vec2(0), Vec2(1)) * Range());
}

void ScrollView::SetPosition(Vec2 position) {
  const Vec2 offset = _content->Offset();
  _content->SetOffset({_horizontal ? -position.x : offset.x, _vertical ? position.y : offset.y});
}

Vec2 ScrollView::Overshoot(Vec2 position) const {
  const Vec2 range = Range();
  Vec2 over;
  for (int axis = 0; axis < 2; ++axis) {
    if (position[axis] < 0) over[axis] = position[axis];
    if (position[axis] > range[axis]) over[axis] = position[axis] - range[axis];
  }
  return Masked(over);
}

bool ScrollView::Centred() {
  if (!_centreWhenShort || !_horizontal || Range().x > 0) return false;
  // Content of 600 in a view of 1000 gets an offset of 200, which is a position of -200. FrameStep
  // would spring that back to 0, so it leaves as soon as this returns true.
  _content->SetOffset({(ViewSize().x - ContentSize().x) * 0.5f, _content->Offset().y});
  _velocity = _springSpeed = {};
  return true;
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
  if (Centred()) return;
  _dragging = true;
  _pointerStart = event.Position;
  _contentStart = _lastPosition = Position();
  _velocity = _springSpeed = {};
}

void ScrollView::OnDrag(const PointerEvent& event) {
  if (!_dragging) return;
  const Vec2 moved = (event.Position - _pointerStart) / PlacedScale(Self());
  Vec2 target = _contentStart + Masked({-moved.x, moved.y});
  const Vec2 over = Overshoot(target);
  const Vec2 view = ViewSize();
  for (int axis = 0; axis < 2; ++axis) {
    // Takes off what the rubber hides: with a view of 1000 and a range of 500, a target of 600
    // becomes about 552.
    if (over[axis] != 0) target[axis] -= over[axis] - Rubber(over[axis], view[axis]);
  }
  SetPosition(target);
}

void ScrollView::OnEndDrag(const PointerEvent& /*event*/) { _dragging = false; }

void ScrollView::OnScroll(const PointerEvent& event) {
  // Away from the player shows what lies above.
  const Vec2 step = _vertical ? Vec2(0, -event.Scroll * _wheelStep) : Vec2(-event.Scroll * _wheelStep, 0);
  _velocity = {};
  SetPosition(glm::clamp(Position() + step, Vec2(0), Range()));
}

void ScrollView::FrameStep() {
  // Lists scroll while the game is paused, so they run on real time.
  const float dt = Time().Delta(TimeBase::Real);
  if (dt <= 0 || Centred()) return;
  Vec2 at = Position();
  if (_dragging) {
    // Blended over several frames, so that one uneven frame does not decide the flick; at 60
    // frames a second the newest counts for a sixth.
    _velocity = Lerp(_velocity, (at - _lastPosition) / dt, dt * 10);
    _lastPosition = at;
    return;
  }
  const Vec2 over = Overshoot(at);
  for (int axis = 0; axis < 2; ++axis) {
    if (over[axis] != 0) {
      const float edge = at[axis] - over[axis];
      at[axis] = SmoothDamp(at[axis], edge, _springSpeed[axis], _elasticity, dt);
      if (std::abs(at[axis] - edge) < 0.05f) {
        at[axis] = edge;
        _springSpeed[axis] = 0;
      }
      _velocity[axis] = 0;
    } else {
      // Raising to dt makes the loss the same at any frame rate: 1000 units a second at 0.135 are
      // 135 after one second.
      _velocity[axis] *= std::pow(_deceleration, dt);
      if (std::abs(_velocity[axis]) < 1) _velocity[axis] = 0;
      at[axis] += _velocity[axis] * dt;
    }
  }
  _lastPosition = at;
  SetPosition(at);
}

}  // namespace engine
