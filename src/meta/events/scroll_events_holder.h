#pragma once

// The sandbox's full-screen carousel of big event cards: a horizontal row that a finger drags and that snaps to the
// card nearest the middle, with a spacer at each end so that the first and last cards can be centred too.

#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "engine/content/template.h"
#include "engine/input/pointer.h"
#include "engine/tween/tween.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/ui_view.h"
#include "frame/windows/window_base.h"

namespace engine {
class Button;
class RectBox;
}  // namespace engine

namespace meta {

using namespace engine;
class BigEventElement;

class ScrollEventsHolder final : public frame::UiView,
                                 public IBeginDragHandler,
                                 public IDragHandler,
                                 public IEndDragHandler {
 public:
  void Describe(Fields& fields) override;

  // After the cards were added: puts a spacer at each end and binds the cards and side buttons.
  void Setup();
  void AddEvent(Ref<BigEventElement> card) { _events.push_back(std::move(card)); }
  // Selects the card at `index`, kept within the real cards, and slides it to the middle over `duration` real
  // seconds.
  void ScrollTo(int index, float duration);
  void ScrollTo(std::string_view key, float duration) { ScrollTo(FindArrayIndex(key), duration); }
  void Left() { ScrollTo(_currentIndex - 1, kStepSeconds); }
  void Right() { ScrollTo(_currentIndex + 1, kStepSeconds); }
  // The first real card of that key; the first real card when none has it.
  int FindArrayIndex(std::string_view key) const;
  // 0 shows the start of the row, 1 its end; nothing while the row is no wider than the screen.
  void SetNormalizedScrollPosition(float value);
  // Where a drag released with the content at `contentX` comes to rest; `towardsStart` when the finger went right.
  int SnapIndex(float contentX, bool towardsStart) const;

  RectBox& Content() const { return *_content; }
  int CurrentIndex() const { return _currentIndex; }
  int ElementCount() const { return static_cast<int>(_events.size()); }
  Ref<BigEventElement> Element(int index) const { return _events[static_cast<size_t>(index)]; }

  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

  Ref<Button> CloseButton;

 private:
  static constexpr float kStepSeconds = 0.35f;

  // Sizes follow the screen, which may change while the carousel lives.
  void Measure();
  void SetContentX(float x);
  void Snap();

  Ref<RectBox> _content;
  float _delayBeforeSnapping = 0.1f;
  Template _empty;
  Vec2 _clamp;
  Ref<Button> _sideButtonLeft;
  Ref<Button> _sideButtonRight;
  std::vector<Ref<BigEventElement>> _events;
  Tween _tween;
  Lifetime _onEndDrag;
  Ref<BigEventElement> _currentSelected;
  float _blockSize = 0;
  float _padding = 0;
  float _fullSize = 0;
  int _currentIndex = 1;
  Vec2 _takePoint;
  Vec2 _releasePoint;
};

class ScrollEventsHolderController final : public frame::UiController<ScrollEventsHolder> {
 protected:
  void OnShow() override;
  void OnHide() override { _close.EndActivities(); }

 private:
  Lifetime _close;
};

class FullScreenEventsWindow final : public frame::WindowBase, public frame::IPopUp {
 public:
  std::string Name() const override { return "FullScreenEventsWindow"; }

 protected:
  void AddControllers() override { AddController<ScrollEventsHolderController>(); }
};

}  // namespace meta
