#pragma once

// What a finger does, as UI elements and the scene hear it. A component takes part by implementing the handlers it
// needs; a press bubbles from the touched graphic to the nearest object that handles it.

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

struct PointerEvent {
  // Numbered from 0 by the lowest free number; with a mouse, the left button is 0 and the right one 1.
  int Finger = 0;
  // Pixels from the bottom left of the window.
  Vec2 Position;
  // Since the finger's previous event.
  Vec2 Delta;
  // Where the finger went down.
  Vec2 PressPosition;
  // Real seconds since the start, when it happened.
  double Time = 0;
  // Wheel steps, positive away from the player; only for scrolls.
  float Scroll = 0;
  // True on the release and end of a finger that was cancelled or lost with the window's focus.
  bool Cancelled = false;
  bool FromMouse = false;
};

class IPressHandler : public Interface {
 public:
  virtual void OnPress(const PointerEvent& event) = 0;
};

// Heard by whatever heard the press, wherever the finger is by then.
class IReleaseHandler : public Interface {
 public:
  virtual void OnRelease(const PointerEvent& event) = 0;
};

// A tap: lifted over what it pressed, before a drag began, and not cancelled.
class IClickHandler : public Interface {
 public:
  virtual void OnClick(const PointerEvent& event) = 0;
};

// Its event's position is the press's, so that a fast swipe still starts where the finger landed.
class IBeginDragHandler : public Interface {
 public:
  virtual void OnBeginDrag(const PointerEvent& event) = 0;
};

// Once a frame for each finger that moved.
class IDragHandler : public Interface {
 public:
  virtual void OnDrag(const PointerEvent& event) = 0;
};

class IEndDragHandler : public Interface {
 public:
  virtual void OnEndDrag(const PointerEvent& event) = 0;
};

// The wheel, over whatever the cursor is over.
class IScrollHandler : public Interface {
 public:
  virtual void OnScroll(const PointerEvent& event) = 0;
};

}  // namespace engine
