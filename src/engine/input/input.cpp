/*
 * Queues window events and, once a frame, replays them as fingers that press, drag, click and
 * lift. Process hands each queued event to Handle, which starts, moves and ends entries of
 * _tracked through Press, Move and Lift; Flush turns the movement gathered since a finger's last
 * flush into one drag. Targets are chosen at the press and kept, so Send reaches the same UI
 * element, or the scene's signals, until the lift. The list behind Fingers() is rebuilt last, so
 * handlers that run during the phase still read the previous frame's list there.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace engine {

// A window event, kept until the input phase.
struct Input::Raw {
  enum class Kind { Button, Moved, Wheel, Touch, Typed, Composing, Key, Focus } What;
  int64_t Id = 0;
  // The button for Button, the cursor for Composing.
  int Number = 0;
  // For Focus, whether the window has gained it.
  bool Down = false;
  TouchPhase Phase = TouchPhase::Began;
  Vec2 Position;
  float Steps = 0;
  Key Pressed = Key::Other;
  std::string Text;
};

// A finger from its press to its lift. Source is the touch or mouse button that drives it and the
// key Find looks up, while State.Id is the number the outside sees.
struct Input::Tracked {
  int64_t Source = 0;
  Finger State;
  // Where the last drag was sent, or the press before that; EventOf measures Delta from here.
  Vec2 LastSent;
  bool Alive = true;
  bool Moved = false;
  bool ToScene = false;
  // Set when Flush has already sent the release, so that Lift does not send a second one.
  bool Released = false;
  bool ClickEligible = true;
  Ref<SceneObject> Hit;
  Ref<Component> PressTarget, ClickTarget, DragTarget;
};

namespace {

// The nearest enabled component from `object` upwards that handles any of what H... handle.
template <class... H>
Ref<Component> Nearest(const Ref<SceneObject>& object) {
  for (SceneObject* at = object.Get(); at; at = at->Parent().Get()) {
    for (const auto& component : at->Components()) {
      // A disabled handler is passed over and the walk goes on, so a press on it can still reach
      // an enabled one further up.
      if (component->IsActiveAndEnabled() && (dynamic_cast<H*>(component.get()) || ...)) return component.get();
    }
  }
  return {};
}

}  // namespace

// Defined here because destroying the vectors needs Raw and Tracked complete, and the header only
// declares them.
Input::~Input() = default;

Input::Input() {
  OnPhase(Phase::Input).Subscribe(*this, [this] { Process(); });
}

void Input::MouseButton(int button, bool down, Vec2 position) {
  _queue.push_back({.What = Raw::Kind::Button, .Number = button, .Down = down, .Position = position});
}
void Input::MouseMoved(Vec2 position) { _queue.push_back({.What = Raw::Kind::Moved, .Position = position}); }
void Input::Wheel(float steps) { _queue.push_back({.What = Raw::Kind::Wheel, .Steps = steps}); }
void Input::Touch(int64_t id, TouchPhase phase, Vec2 position) {
  _queue.push_back({.What = Raw::Kind::Touch, .Id = id, .Phase = phase, .Position = position});
}
void Input::TextTyped(std::string_view utf8) {
  _queue.push_back({.What = Raw::Kind::Typed, .Text = std::string(utf8)});
}
void Input::TextComposing(std::string_view utf8, int cursor) {
  _queue.push_back({.What = Raw::Kind::Composing, .Number = cursor, .Text = std::string(utf8)});
}
void Input::KeyPressed(Key key, bool down) { _queue.push_back({.What = Raw::Kind::Key, .Down = down, .Pressed = key}); }
void Input::FocusChanged(bool focused) { _queue.push_back({.What = Raw::Kind::Focus, .Down = focused}); }
// Takes effect at once rather than through the queue, so DragThreshold follows the new height
// straight away.
void Input::Resized(int width, int height) { _screenSize = {static_cast<float>(width), static_cast<float>(height)}; }

const Finger* Input::FindFinger(int id) const {
  for (const Tracked& tracked : _tracked) {
    if (tracked.Alive && tracked.State.Id == id) return &tracked.State;
  }
  return nullptr;
}

// Scales with the window's height but never drops below 4 pixels: 24 at 2160 lines, 8 at 720, and
// 4 from 360 lines down.
float Input::DragThreshold() const { return std::max(4.0f, kDragThreshold * _screenSize.y / 1080); }

std::string Input::Clipboard() const { return _window ? _window->Clipboard() : _clipboard; }

bool Input::OpenLink(const std::string& url) {
  if (_window) return _window->OpenLink(url);
  _openedLinks.push_back(url);
  return true;
}

void Input::SetClipboard(const std::string& text) {
  if (_window) {
    _window->SetClipboard(text);
  } else {
    _clipboard = text;
  }
}

void Input::StartTextInput(Vec2 fieldCorner, Vec2 fieldSize) {
  // Set with or without a window, so that IsTyping holds either way.
  _typing = true;
  if (_window) _window->StartTextInput(fieldCorner, fieldSize);
}

void Input::StopTextInput() {
  _typing = false;
  if (_window) _window->StopTextInput();
}

void Input::Process() {
  // Fingers lifted last frame were kept so that Fingers() could show them with WentUp; now they
  // go.
  std::erase_if(_tracked, [](const Tracked& tracked) { return !tracked.Alive; });
  for (Tracked& tracked : _tracked) {
    tracked.State.WentDown = false;
    tracked.State.Delta = {};
  }
  _wheel = 0;
  // Handlers may send more window events; those wait for the next frame.
  const std::vector<Raw> queue = std::exchange(_queue, {});
  for (const Raw& raw : queue) Handle(raw);
  for (Tracked& tracked : _tracked) {
    if (tracked.Alive) Flush(tracked);
  }
  _fingers.clear();
  for (const Tracked& tracked : _tracked) _fingers.push_back(tracked.State);
}

void Input::Handle(const Raw& raw) {
  constexpr auto kLeft = static_cast<int64_t>(Source::LeftButton);
  constexpr auto kCursor = static_cast<int64_t>(Source::Cursor);
  switch (raw.What) {
    case Raw::Kind::Touch:
      if (raw.Phase == TouchPhase::Began) Press(raw.Id, raw.Position, false);
      // The last position counts before the lift, so a touch that ends elsewhere still drags there
      // first.
      if (raw.Phase != TouchPhase::Began) Move(raw.Id, raw.Position);
      if (raw.Phase == TouchPhase::Ended || raw.Phase == TouchPhase::Cancelled) {
        Lift(raw.Id, raw.Phase == TouchPhase::Cancelled);
      }
      break;
    case Raw::Kind::Button:
      _hasMouse = true;
      _cursor = raw.Position;
      if (raw.Number == 0 && raw.Down && !Find(kLeft)) Press(kLeft, raw.Position, true);
      if (raw.Number == 0 && !raw.Down && Find(kLeft)) {
        // With the right button down, the mouse moves finger 1 and finger 0 lifts from where it
        // was held.
        Move(Find(kCursor) ? kCursor : kLeft, raw.Position);
        Lift(kLeft, false);
      }
      // The right button only means something while the left one holds finger 0 in place.
      if (raw.Number == 1 && raw.Down && Find(kLeft) && !Find(kCursor)) {
        Move(kLeft, raw.Position);
        Press(kCursor, raw.Position, true);
      }
      if (raw.Number == 1 && !raw.Down && Find(kCursor)) {
        Move(kCursor, raw.Position);
        Lift(kCursor, false);
      }
      break;
    case Raw::Kind::Moved:
      _hasMouse = true;
      _cursor = raw.Position;
      // Left pressed at x 100, right pressed there too, then a move to x 300: finger 0 stays at
      // 100 and finger 1 goes to 300.
      Move(Find(kCursor) ? kCursor : kLeft, raw.Position);
      break;
    case Raw::Kind::Wheel:
      Scroll(raw.Steps);
      break;
    case Raw::Kind::Typed:
      _typed.Emit(raw.Text);
      break;
    case Raw::Kind::Composing:
      _composing.Emit(raw.Text, raw.Number);
      break;
    case Raw::Kind::Key:
      if (raw.Down) {
        _held.insert(raw.Pressed);
      } else {
        _held.erase(raw.Pressed);
      }
      _keys.Emit(raw.Pressed, raw.Down);
      break;
    case Raw::Kind::Focus:
      if (!raw.Down) {
        _held.clear();
        for (const Tracked& tracked : _tracked) {
          // Lift marks the entry as no longer alive but does not erase it, so this loop stays
          // valid.
          if (tracked.Alive) Lift(tracked.Source, true);
        }
      }
      break;
  }
}

Input::Tracked* Input::Find(int64_t source) {
  for (Tracked& tracked : _tracked) {
    if (tracked.Alive && tracked.Source == source) return &tracked;
  }
  return nullptr;
}

int Input::LowestFreeId() const {
  for (int id = 0;; ++id) {
    if (!FindFinger(id)) return id;
  }
}

// Without a picker nothing is ever hit, and every finger belongs to the scene.
Ref<SceneObject> Input::Pick(Vec2 position) const { return _picker ? _picker(position) : Ref<SceneObject>(); }

PointerEvent Input::EventOf(const Tracked& tracked) const {
  return {.Finger = tracked.State.Id,
          .Position = tracked.State.Position,
          .Delta = tracked.State.Position - tracked.LastSent,
          .PressPosition = tracked.State.PressPosition,
          .Time = Time().Now(TimeBase::Real),
          .Cancelled = tracked.State.Cancelled,
          .FromMouse = tracked.State.FromMouse};
}

template <class Handler>
void Input::Send(Tracked& tracked, const Ref<Component>& target, void (Handler::*call)(const PointerEvent&),
                 Signal<PointerEvent>& sceneSignal, const PointerEvent& event) {
  // Decided at the press: a finger that hit UI without any handler is heard by nobody, rather than
  // falling through to the scene.
  if (tracked.ToScene) {
    sceneSignal.Emit(event);
    return;
  }
  if (!target) return;
  // Every handler on the element hears it, as a page's own scroll and a watcher of its drags both must.
  std::vector<Ref<Component>> handlers;
  // Gathered before any is called, so a handler may add or remove components without upsetting the
  // loop.
  for (const auto& component : target->Self().Components())
    if (dynamic_cast<Handler*>(component.get())) handlers.push_back(component.get());
  for (const Ref<Component>& component : handlers) {
    auto* handler = dynamic_cast<Handler*>(component.Get());
    // Checked again right before the call, since an earlier handler may have disabled this one.
    if (!handler || !component->IsActiveAndEnabled()) continue;
    Guarded(component.Get(), [&] { (handler->*call)(event); });
  }
}

void Input::Press(int64_t source, Vec2 position, bool fromMouse) {
  // A source that goes down twice without a lift has its old finger cancelled first, so Find never
  // has two live entries to choose from.
  if (Find(source)) Lift(source, true);
  // Numbered before it joins the live fingers, where it would take its own number.
  const int id = LowestFreeId();
  Tracked& tracked = _tracked.emplace_back();
  tracked.Source = source;
  tracked.State = {.Id = id, .Position = position, .PressPosition = position, .WentDown = true, .FromMouse = fromMouse};
  tracked.LastSent = position;
  tracked.Hit = Pick(position);
  tracked.ToScene = !tracked.Hit;
  tracked.State.OverUi = !tracked.ToScene;
  // The three targets are sought separately and may differ: a button can take the press and click
  // while the list around it takes the drag.
  tracked.PressTarget = Nearest<IPressHandler, IReleaseHandler>(tracked.Hit);
  tracked.ClickTarget = Nearest<IClickHandler>(tracked.Hit);
  tracked.DragTarget = Nearest<IBeginDragHandler, IDragHandler, IEndDragHandler>(tracked.Hit);
  _anyPress.Emit(EventOf(tracked));
  Send(tracked, tracked.PressTarget, &IPressHandler::OnPress, _scene.Pressed, EventOf(tracked));
}

void Input::Move(int64_t source, Vec2 position) {
  Tracked* tracked = Find(source);
  // Does nothing for a source with no live finger, such as a mouse moving with no button down.
  if (!tracked || tracked->State.Position == position) return;
  tracked->State.Delta += position - tracked->State.Position;
  tracked->State.Position = position;
  tracked->Moved = true;
}

// Handlers can only queue window events, so the fingers stay put while they run.
void Input::Flush(Tracked& tracked) {
  if (!tracked.Moved) return;
  tracked.Moved = false;
  if (!tracked.State.IsDragging) {
    // LastSent stays at the press until the threshold is passed. At 1080 lines, 5 pixels in one
    // frame send nothing; 10 more the same way in the next send a first drag with a Delta of 15.
    if (Distance(tracked.State.Position, tracked.State.PressPosition) <= DragThreshold()) return;
    tracked.State.IsDragging = true;
    // Final for this finger: coming back to where it was pressed does not make it a click again.
    tracked.ClickEligible = false;
    // A drag taken by another handler (a list around a button) ends the button's press.
    if (!tracked.ToScene && tracked.DragTarget && tracked.PressTarget && !(tracked.PressTarget == tracked.DragTarget)) {
      tracked.Released = true;
      Send(tracked, tracked.PressTarget, &IReleaseHandler::OnRelease, _scene.Released, EventOf(tracked));
    }
    PointerEvent begin = EventOf(tracked);
    begin.Position = begin.PressPosition;
    begin.Delta = {};
    Send(tracked, tracked.DragTarget, &IBeginDragHandler::OnBeginDrag, _scene.BeganDrag, begin);
  }
  const PointerEvent event = EventOf(tracked);
  tracked.LastSent = tracked.State.Position;
  Send(tracked, tracked.DragTarget, &IDragHandler::OnDrag, _scene.Dragged, event);
}

void Input::Lift(int64_t source, bool cancelled) {
  Tracked* tracked = Find(source);
  if (!tracked) return;
  // Sends movement still waiting, so a swipe that goes down, moves and lifts within one frame
  // still begins and drags before it ends. It also settles ClickEligible, which is read below.
  Flush(*tracked);
  // Cleared before handlers hear of the lift, so FindFinger no longer returns the finger and its
  // number is free.
  tracked->Alive = false;
  tracked->State.WentUp = true;
  tracked->State.Cancelled = cancelled;
  const PointerEvent event = EventOf(*tracked);
  if (!tracked->Released) Send(*tracked, tracked->PressTarget, &IReleaseHandler::OnRelease, _scene.Released, event);
  if (!cancelled && tracked->ClickEligible) {
    // Picked afresh, as the finger may have slid within the threshold, or the UI may have changed,
    // since the press.
    const Ref<SceneObject> under = Pick(tracked->State.Position);
    const bool over =
        tracked->ToScene ? !under : tracked->ClickTarget && under && under->IsUnder(tracked->ClickTarget->Self());
    if (over) Send(*tracked, tracked->ClickTarget, &IClickHandler::OnClick, _scene.Clicked, event);
  }
  if (tracked->State.IsDragging)
    Send(*tracked, tracked->DragTarget, &IEndDragHandler::OnEndDrag, _scene.EndedDrag, event);
}

void Input::Scroll(float steps) {
  _wheel += steps;
  // Stands in for a finger so that Send can be used; it never joins _tracked. Wheel events carry
  // no position, so the last known cursor serves.
  Tracked probe;
  probe.State.Position = probe.State.PressPosition = probe.LastSent = _cursor;
  probe.State.FromMouse = true;
  probe.Hit = Pick(_cursor);
  probe.ToScene = !probe.Hit;
  PointerEvent event = EventOf(probe);
  // Each event carries its own steps while _wheel adds them up: 1 and then 2 in a frame give two
  // events, and WheelSteps() returns 3.
  event.Scroll = steps;
  Send(probe, Nearest<IScrollHandler>(probe.Hit), &IScrollHandler::OnScroll, _scene.Scrolled, event);
}

}  // namespace engine
