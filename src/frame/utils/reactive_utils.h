#pragma once

// Glue between value streams and the UI: a counter bound to a label, the speed bound to a slider, and an element's
// drag events handed out as signals. Each binding belongs to `owner` and ends with it, or with its target.
//
//   ReactiveUtils::SubscribeToText(*this, _tickets.TicketCountChanged(), *View->Count);
//   ReactiveUtils::OnDragsEvents(cell).OnBeginDragAsObservable().Subscribe(*this, [this](const PointerEvent& e) {});

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "engine/reactive/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_signals.h"
#include "engine/ui/text.h"

namespace frame {

// An element's begin-drag, drag and end-drag events as signals: the element's pointer signals, added on first request
// and ended with the element. Each call hands out the same signal, and an event heard before anyone listened is gone.
class ObservableDragTriggers {
 public:
  explicit ObservableDragTriggers(engine::PointerSignals& signals) : _signals(&signals) {}

  const engine::Signal<engine::PointerEvent>& OnBeginDragAsObservable() const { return _signals->BeganDrag(); }
  const engine::Signal<engine::PointerEvent>& OnDragAsObservable() const { return _signals->Dragged(); }
  const engine::Signal<engine::PointerEvent>& OnEndDragAsObservable() const { return _signals->EndedDrag(); }
  // Ends every subscription to the three streams; the element's destruction does the same.
  void RaiseOnCompletedOnDestroy() {
    if (_signals) _signals->EndDrags();
  }

 private:
  engine::Ref<engine::PointerSignals> _signals;
};

namespace ReactiveUtils {

// Writes each value's text form, or what `selector` makes of it.
template <class Source>
engine::ActivityHandle SubscribeToText(engine::Lifetime& owner, const Source& source, engine::Text& text) {
  return source.Subscribe(owner, [label = engine::Ref<engine::Text>(&text)](const auto& value) {
    if (label) label->SetValue(fmt::format("{}", value));
  });
}

template <class Source, class Selector>
engine::ActivityHandle SubscribeToText(engine::Lifetime& owner, const Source& source, engine::Text& text,
                                       Selector selector) {
  return source.Subscribe(owner, [label = engine::Ref<engine::Text>(&text), selector](const auto& value) {
    if (label) label->SetValue(std::string(selector(value)));
  });
}

// Integers are set as floats.
template <class Source>
engine::ActivityHandle SubscribeToSlider(engine::Lifetime& owner, const Source& source, engine::Slider& slider) {
  return source.Subscribe(owner, [target = engine::Ref<engine::Slider>(&slider)](const auto& value) {
    if (target) target->SetValue(static_cast<float>(value));
  });
}

// The object's component of that class, added when it has none.
template <class T>
T& GetOrAddComponent(engine::SceneObject& object) {
  if (const engine::Ref<T> found = object.Get<T>()) return *found;
  return *object.Add<T>();
}

// Throws for an element that is gone, naming it.
ObservableDragTriggers OnDragsEvents(engine::Ref<engine::Component> element);

}  // namespace ReactiveUtils

namespace ConsoleUtils {

// The log's colour markup around `source`: <color='red'>x</color>.
std::string SetTextColor(std::string_view source, std::string_view color);
inline std::string SetColor(std::string_view source, std::string_view color) { return SetTextColor(source, color); }

}  // namespace ConsoleUtils

}  // namespace frame
