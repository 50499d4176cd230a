#pragma once

#include "engine/input/pointer.h"
#include "engine/reactive/signal.h"
#include "engine/scene/component.h"

namespace engine {

// Hands an element's pointer events out as signals, for code that listens rather than derives: a drag surface, a
// cell that a presenter drives.
class PointerSignals final : public Component,
                             public IPressHandler,
                             public IReleaseHandler,
                             public IClickHandler,
                             public IBeginDragHandler,
                             public IDragHandler,
                             public IEndDragHandler,
                             public IScrollHandler {
 public:
  // The object's own, added when it has none.
  static PointerSignals& Of(SceneObject& object);

  const Signal<PointerEvent>& Pressed() const { return _pressed; }
  const Signal<PointerEvent>& Released() const { return _released; }
  const Signal<PointerEvent>& Clicked() const { return _clicked; }
  const Signal<PointerEvent>& BeganDrag() const { return _beganDrag; }
  const Signal<PointerEvent>& Dragged() const { return _dragged; }
  const Signal<PointerEvent>& EndedDrag() const { return _endedDrag; }
  const Signal<PointerEvent>& Scrolled() const { return _scrolled; }

  // Ends every subscription to the three drag signals for good, as the element's destruction does.
  void EndDrags() {
    _beganDrag.Dispose();
    _dragged.Dispose();
    _endedDrag.Dispose();
  }

  void OnPress(const PointerEvent& event) override { _pressed.Emit(event); }
  void OnRelease(const PointerEvent& event) override { _released.Emit(event); }
  void OnClick(const PointerEvent& event) override { _clicked.Emit(event); }
  void OnBeginDrag(const PointerEvent& event) override { _beganDrag.Emit(event); }
  void OnDrag(const PointerEvent& event) override { _dragged.Emit(event); }
  void OnEndDrag(const PointerEvent& event) override { _endedDrag.Emit(event); }
  void OnScroll(const PointerEvent& event) override { _scrolled.Emit(event); }

 private:
  Signal<PointerEvent> _pressed, _released, _clicked, _beganDrag, _dragged, _endedDrag, _scrolled;
};

}  // namespace engine
