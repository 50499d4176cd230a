#pragma once

// The controls a finger works: a button that clicks and a slider that drags.

#include <string>
#include <vector>

#include "engine/input/pointer.h"
#include "engine/input/virtual_controls.h"
#include "engine/reactive/signal.h"
#include "engine/scene/component.h"

namespace engine {

class Graphic;
class RectBox;

// Tints its graphic as it is pressed, hovered or disabled, and shrinks a little while held. Any number of fingers
// may hold it; it goes down with the first and up when the last lifts, or at once when it is switched off or
// disabled. With `_virtualButton` set it holds that button of VirtualControls down meanwhile, as a hero's attack
// or jump button does.
class Button final : public Component,
                     public IPressHandler,
                     public IReleaseHandler,
                     public IClickHandler,
                     public IVirtualControl {
 public:
  void Describe(Fields& fields) override;
  void CreateStep() override;
  void EnableStep() override;
  void FrameStep() override;
  void DisableStep() override;

  const Signal<>& Clicked() const { return _clicked; }
  const Signal<>& WentDown() const { return _wentDown; }
  const Signal<>& WentUp() const { return _wentUp; }
  // Its own switch, and every canvas group above it.
  bool IsInteractable() const;
  void SetInteractable(bool interactable) { _interactable = interactable; }
  bool IsHeld() const { return !_fingers.empty(); }
  // Empty unless it feeds a virtual button.
  const std::string& VirtualButton() const { return _virtualButton; }

  ControlFeed Feed() const override;

  void OnPress(const PointerEvent& event) override;
  void OnRelease(const PointerEvent& event) override;
  void OnClick(const PointerEvent& event) override;

 private:
  void Unpress();
  void GoUp();

  Ref<Graphic> _target;
  bool _interactable = true;
  Color _pressedTint{0.82f, 0.82f, 0.82f, 1};
  Color _hoverTint{1.06f, 1.06f, 1.06f, 1};
  Color _disabledTint{0.6f, 0.6f, 0.6f, 0.5f};
  float _pressScale = 0.94f;
  std::string _virtualButton;
  // The fingers holding it, in the order they came.
  std::vector<int> _fingers;
  Vec3 _restScale{1};
  Signal<> _clicked;
  Signal<> _wentDown;
  Signal<> _wentUp;
};

// A value between two ends, set by pressing or dragging along its track. Its fill stretches to the value and its
// handle stands at it.
class Slider final : public Component, public IPressHandler, public IBeginDragHandler, public IDragHandler {
 public:
  void Describe(Fields& fields) override;
  void CreateStep() override;

  // Tells of every change, replaying the current value to a new subscriber.
  const Property<float>& Value() const { return _value; }
  void SetValue(float value);
  float Normalized() const;
  bool IsInteractable() const;
  void SetInteractable(bool interactable) { _interactable = interactable; }

  void OnPress(const PointerEvent& event) override { Follow(event); }
  void OnBeginDrag(const PointerEvent& /*event*/) override {}
  void OnDrag(const PointerEvent& event) override { Follow(event); }

 private:
  void Follow(const PointerEvent& event);
  void PlaceParts();

  float _min = 0;
  float _max = 1;
  float _start = 0;
  bool _wholeNumbers = false;
  bool _interactable = true;
  Ref<RectBox> _fill;
  Ref<RectBox> _handle;
  Property<float> _value;
};

}  // namespace engine
