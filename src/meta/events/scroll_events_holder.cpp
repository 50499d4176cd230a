/*
 * Keeps the row's cards in a list with a spacer at each end, so the real cards run from index 1 to
 * ElementCount() - 2. Side buttons, taps on cards, keys and released drags all end in ScrollTo,
 * which swaps the selection and moves the content. Moves of the content's offset go through
 * SetContentX and stay in the range that Measure works out, so Measure has to run first. Setup
 * comes once, after the cards were added.
 */
#include "meta/events/scroll_events_holder.h"

#include <algorithm>
#include <cmath>

#include "engine/content/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/tasks/task.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_box.h"
#include "frame/utils/geometry.h"
#include "frame/windows/window_messages.h"
#include "meta/events/event_cards.h"

namespace meta {

REGISTER_TYPE(ScrollEventsHolder);

void ScrollEventsHolder::Describe(Fields& fields) {
  REQUIRED_FIELD(_content);
  REQUIRED_FIELD(_empty);
  REQUIRED_FIELD(CloseButton);
  FIELD(_delayBeforeSnapping);
  FIELD(_sideButtonLeft);
  FIELD(_sideButtonRight);
  fields.Check(_delayBeforeSnapping >= 0, "_delayBeforeSnapping must not be negative");
}

void ScrollEventsHolder::Setup() {
  const Ref<BigEventElement> first =
      _empty.Instantiate<BigEventElement>({.Parent = Ref<SceneObject>(&_content->Self())});
  // The cards are already children of the content, so the new spacer is moved in front of them to
  // match its place in `_events`.
  first->Self().SetSiblingIndex(0);
  _events.insert(_events.begin(), first);
  _events.push_back(_empty.Instantiate<BigEventElement>({.Parent = Ref<SceneObject>(&_content->Self())}));
  for (const Ref<BigEventElement>& card : _events) card->Deselect();
  _blockSize = first->Self().Get<RectBox>()->Size().x;
  Measure();
  for (const Ref<BigEventElement>& card : _events) {
    card->OnClickNotSelected().Subscribe(*this, [this](BigEventElement* tapped) { ScrollTo(tapped->Key(), 0.3f); });
  }
  if (_sideButtonLeft) _sideButtonLeft->Clicked().Subscribe(*this, [this] { Left(); });
  if (_sideButtonRight) _sideButtonRight->Clicked().Subscribe(*this, [this] { Right(); });
}

// For a screen 1000 wide and five blocks of 600 (three cards, two spacers), the padding is 200,
// the full size 2000 and the range -1600 to -400: exactly the offsets that centre card 3 and card
// 1.
void ScrollEventsHolder::Measure() {
  const float width = frame::CanvasWidth(Self());
  const float count = static_cast<float>(_events.size());
  _padding = (width - _blockSize) * 0.5f;
  _fullSize = _blockSize * count - width;
  _clamp = {_blockSize - _fullSize - _padding, _padding - _blockSize};
  _content->SetSize({_blockSize * count, _content->Size().y});
}

void ScrollEventsHolder::SetContentX(float x) {
  // With no real card the range is empty; the row then rests at its start.
  const float clamped = std::min(std::max(x, _clamp.x), _clamp.y);
  _content->SetOffset({clamped, _content->Offset().y});
}

void ScrollEventsHolder::ScrollTo(int index, float duration) {
  if (_currentSelected) _currentSelected->Deselect();
  Measure();
  // Left on the first card asks for 0 and gets 1 again, so the ends hold and a spacer is not
  // chosen while there is a real card.
  index = std::clamp(index, 1, std::max(1, ElementCount() - 2));
  _currentIndex = index;
  if (index >= ElementCount()) return;
  _currentSelected = _events[static_cast<size_t>(index)];
  _currentSelected->Select();
  // Also needed when the duration is 0: a slide still running would pull the content away again.
  _tween.Kill();
  // The card's left edge one padding in from the screen's: its middle on the screen's middle.
  const float target = _padding - _blockSize * static_cast<float>(index);
  if (duration <= 0) {
    SetContentX(target);
    return;
  }
  _tween = TweenTo(
               *this, [this] { return _content->Offset().x; }, [this](float x) { SetContentX(x); }, target, duration)
               .SetTimeBase(TimeBase::Real);
}

int ScrollEventsHolder::FindArrayIndex(std::string_view key) const {
  for (int i = 1; i <= ElementCount() - 2; ++i) {
    if (_events[static_cast<size_t>(i)]->Key() == key) return i;
  }
  // With only the two spacers this gives 0, which ScrollTo raises to 1.
  return ElementCount() - 2 < 1 ? ElementCount() - 2 : 1;
}

void ScrollEventsHolder::SetNormalizedScrollPosition(float value) {
  Measure();
  if (_fullSize <= 0) return;
  // In Measure's example 0 is held at -400 and 1 asks for -2000 but is held at -1600, so the ends
  // rest on real cards, not on spacers.
  SetContentX(-value * _fullSize);
}

int ScrollEventsHolder::SnapIndex(float contentX, bool towardsStart) const {
  if (_blockSize <= 0) return 1;
  // The half leans the result the way the finger went. In Measure's example, content at -1100 is
  // at 1300 / 600 = 2.17: a drag to the left gives 2.67 and card 3, one to the right 1.67 and card
  // 2.
  const float f = (-contentX + _padding) / _blockSize + (towardsStart ? -0.5f : 0.5f);
  // Halves go to the even index, as the default rounding does.
  return static_cast<int>(std::nearbyint(f));
}

void ScrollEventsHolder::OnBeginDrag(const PointerEvent& event) {
  _takePoint = event.Position;
  // A snap still waiting, or a slide under way, would fight the finger for the content.
  _onEndDrag.EndActivities();
  _tween.Kill();
}

void ScrollEventsHolder::OnDrag(const PointerEvent& event) {
  const float scale = Self().Get<RectBox>()->Scale();
  Measure();
  // The pointer moves in screen pixels and the content in canvas units: 30 pixels at scale 1.5 are
  // 20 units.
  SetContentX(_content->Offset().x + (scale > 0 ? event.Delta.x / scale : 0));
}

void ScrollEventsHolder::OnEndDrag(const PointerEvent& event) {
  _onEndDrag.EndActivities();
  _releasePoint = event.Position;
  After(
      _onEndDrag, _delayBeforeSnapping, [this] { Snap(); }, TimeBase::Real);
}

void ScrollEventsHolder::Snap() {
  Measure();
  ScrollTo(SnapIndex(_content->Offset().x, _releasePoint.x > _takePoint.x), kStepSeconds);
}

void ScrollEventsHolderController::OnShow() {
  // Ends the binding of an earlier show, so that one tap goes back one window, not two.
  _close.EndActivities();
  View->CloseButton->Clicked().Subscribe(_close, [] { frame::BackWindow(); });
}

}  // namespace meta
