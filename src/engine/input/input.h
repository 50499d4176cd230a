#pragma once

// Touch, mouse and keys, turned into numbered fingers once a frame in the input phase. Whatever a finger lands on
// in the UI hears it through the handlers of engine/input/pointer.h; a finger that lands on no UI element goes to
// the scene, which game code reads here as fingers or as signals.

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/input/pointer.h"
#include "engine/platform/window.h"
#include "engine/reactive/signal.h"

namespace engine {

class Component;
class SceneObject;

// One finger as it stands this frame.
struct Finger {
  int Id = 0;
  Vec2 Position;
  // Moved since the last frame.
  Vec2 Delta;
  Vec2 PressPosition;
  bool WentDown = false;
  // Lifted this frame; it stays listed until the next one, but its number is free at once.
  bool WentUp = false;
  bool Cancelled = false;
  // It landed on a UI element, which keeps it until it lifts.
  bool OverUi = false;
  bool IsDragging = false;
  bool FromMouse = false;
};

// The pointer events of fingers that landed on no UI element, as UI handlers would hear them.
struct ScenePointer {
  Signal<PointerEvent> Pressed;
  Signal<PointerEvent> Released;
  Signal<PointerEvent> Clicked;
  Signal<PointerEvent> BeganDrag;
  Signal<PointerEvent> Dragged;
  Signal<PointerEvent> EndedDrag;
  Signal<PointerEvent> Scrolled;
};

// The world's one input system: SystemOf<Input>(). The application hands it the window's events; the script tool
// sends its touches through the same calls.
class Input final : public Object, public WindowEvents {
 public:
  // Gives the object that a point (pixels from the bottom left) lands on, or none; the UI layer installs it.
  using Picker = std::function<Ref<SceneObject>(Vec2)>;
  // Past this many pixels at 1080 lines from the press, a finger drags.
  static constexpr float kDragThreshold = 12;

  Input();
  ~Input() override;

  // Heard at once, handled in order in the next input phase.
  void MouseButton(int button, bool down, Vec2 position) override;
  void MouseMoved(Vec2 position) override;
  void Wheel(float steps) override;
  void Touch(int64_t id, TouchPhase phase, Vec2 position) override;
  void TextTyped(std::string_view utf8) override;
  void TextComposing(std::string_view utf8, int cursor) override;
  void KeyPressed(Key key, bool down) override;
  void FocusChanged(bool focused) override;
  void Resized(int width, int height) override;

  // This frame's fingers, in the order they went down.
  std::span<const Finger> Fingers() const { return _fingers; }
  // The finger of that number that is still down, or null. Valid until the next input phase.
  const Finger* FindFinger(int id) const;
  // Wheel steps this frame.
  float WheelSteps() const { return _wheel; }
  Vec2 Cursor() const { return _cursor; }
  bool HasMouse() const { return _hasMouse; }
  // In pixels.
  Vec2 ScreenSize() const { return _screenSize; }
  float DragThreshold() const;
  // Sends the scene's events; subscribe to its signals.
  const ScenePointer& Scene() const { return _scene; }
  // Every finger's press, wherever it lands, before the element or the scene hears it.
  const Signal<PointerEvent>& AnyPress() const { return _anyPress; }

  // Typed text, the input method's composition (with its cursor in bytes) and keys, as they happen.
  const Signal<std::string>& Typed() const { return _typed; }
  const Signal<std::string, int>& Composing() const { return _composing; }
  const Signal<Key, bool>& Keys() const { return _keys; }
  // Whether a key is down now; every key is let go when the window loses focus.
  bool IsHeld(Key key) const { return _held.contains(key); }

  void SetPicker(Picker picker) { _picker = std::move(picker); }
  // The window that shows the on-screen keyboard; tests run without one, and then nothing is shown.
  void AttachWindow(Window* window) { _window = window; }
  void StartTextInput(Vec2 fieldCorner, Vec2 fieldSize);
  void StopTextInput();
  // A text field has the keyboard, so keys are for typing and feed no stick or button.
  bool IsTyping() const { return _typing; }
  // Plain text on the system's clipboard, through the attached window; without one, a text kept here.
  std::string Clipboard() const;
  void SetClipboard(const std::string& text);
  // Hands a web link to the system's browser through the attached window; without one, the link is only kept in
  // OpenedLinks. False when the window could not open it.
  bool OpenLink(const std::string& url);
  const std::vector<std::string>& OpenedLinks() const { return _openedLinks; }

 private:
  struct Raw;
  struct Tracked;
  enum class Source : int64_t { LeftButton = -1, Cursor = -2 };

  void Process();
  void Handle(const Raw& raw);
  void Press(int64_t source, Vec2 position, bool fromMouse);
  void Move(int64_t source, Vec2 position);
  void Lift(int64_t source, bool cancelled);
  void Flush(Tracked& tracked);
  void Scroll(float steps);
  Tracked* Find(int64_t source);
  int LowestFreeId() const;
  PointerEvent EventOf(const Tracked& tracked) const;
  Ref<SceneObject> Pick(Vec2 position) const;
  template <class Handler>
  void Send(Tracked& tracked, const Ref<Component>& target, void (Handler::*call)(const PointerEvent&),
            Signal<PointerEvent>& sceneSignal, const PointerEvent& event);

  std::vector<Raw> _queue;
  std::vector<Tracked> _tracked;
  std::vector<Finger> _fingers;
  Picker _picker;
  Window* _window = nullptr;
  std::string _clipboard;
  std::vector<std::string> _openedLinks;
  ScenePointer _scene;
  Signal<PointerEvent> _anyPress;
  Signal<std::string> _typed;
  Signal<std::string, int> _composing;
  Signal<Key, bool> _keys;
  std::set<Key> _held;
  Vec2 _cursor;
  Vec2 _screenSize{1920, 1080};
  float _wheel = 0;
  bool _hasMouse = false;
  bool _typing = false;
};

}  // namespace engine
