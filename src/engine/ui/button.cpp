/*
 * Turns pointer events into presses, clicks and slider values. A button's held state is its list
 * of fingers: the first press shrinks it and emits WentDown, while the last release, or Unpress,
 * restores it through GoUp. Feed hands that state to VirtualControls, where a button with a
 * virtual button is listed from EnableStep to DisableStep. A slider's value changes only in
 * SetValue, so its parts move along with it.
 */
#include "engine/ui/button.h"

#include <algorithm>
#include <cmath>

#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_box.h"

namespace engine {

REGISTER_TYPE(Button);
REGISTER_TYPE(Slider);

void Button::Describe(Fields& fields) {
  FIELD(_target);
  FIELD(_interactable);
  FIELD(_pressedTint);
  FIELD(_hoverTint);
  FIELD(_disabledTint);
  FIELD(_pressScale);
  FIELD(_virtualButton);
  fields.Check(_pressScale > 0, "_pressScale must be positive");
}

void Button::CreateStep() {
  if (!_target) _target = Self().Get<Graphic>();
}

void Button::EnableStep() {
  if (!_virtualButton.empty()) SystemOf<VirtualControls>().Add(*this);
}

ControlFeed Button::Feed() const {
  const bool enabled = IsInteractable();
  // Held asks for enabled too, since the fingers stay listed until Unpress runs.
  return {.Button = _virtualButton, .Held = enabled && IsHeld(), .Enabled = enabled};
}

bool Button::IsInteractable() const { return _interactable && IsInteractableHere(Self()); }

void Button::FrameStep() {
  if (!_target) return;
  const Input& input = SystemOf<Input>();
  const bool hovered = input.HasMouse() && input.Fingers().empty() && PlacedRect(Self()).Contains(input.Cursor());
  // Disabled wins over held, and held over hovered.
  _target->SetStateTint(!IsInteractable() ? _disabledTint : IsHeld() ? _pressedTint : hovered ? _hoverTint : Color());
  if (IsHeld() && !IsInteractable()) Unpress();
}

void Button::DisableStep() {
  Unpress();
  if (!_virtualButton.empty()) SystemOf<VirtualControls>().Remove(*this);
}

void Button::OnPress(const PointerEvent& event) {
  if (!IsInteractable() || std::find(_fingers.begin(), _fingers.end(), event.Finger) != _fingers.end()) return;
  _fingers.push_back(event.Finger);
  if (_fingers.size() > 1) return;
  // Read for the first finger only: a second would find the button shrunk already, and GoUp would
  // then restore that smaller scale.
  _restScale = Self().LocalScale();
  Self().SetLocalScale(_restScale * _pressScale);
  _wentDown.Emit();
}

void Button::OnRelease(const PointerEvent& event) {
  // A finger that Unpress has cleared erases nothing here, so its late release does not emit
  // WentUp again.
  if (std::erase(_fingers, event.Finger) > 0 && _fingers.empty()) GoUp();
}

void Button::Unpress() {
  if (!IsHeld()) return;
  _fingers.clear();
  GoUp();
}

void Button::GoUp() {
  Self().SetLocalScale(_restScale);
  _wentUp.Emit();
}

void Button::OnClick(const PointerEvent& /*event*/) {
  if (IsInteractable()) _clicked.Emit();
}

void Slider::Describe(Fields& fields) {
  FIELD(_min);
  FIELD(_max);
  fields("_value", _start);
  FIELD(_wholeNumbers);
  FIELD(_interactable);
  FIELD(_fill);
  FIELD(_handle);
  fields.Check(_min < _max, "a slider's _min must lie below its _max");
}

void Slider::CreateStep() { SetValue(_start); }

bool Slider::IsInteractable() const { return _interactable && IsInteractableHere(Self()); }

float Slider::Normalized() const { return InverseLerp(_min, _max, _value.Value()); }

void Slider::SetValue(float value) {
  value = Clamp(value, _min, _max);
  if (_wholeNumbers) value = std::round(value);
  _value.Set(value);
  PlaceParts();
}

void Slider::Follow(const PointerEvent& event) {
  if (!IsInteractable()) return;
  const Rect track = PlacedRect(Self());
  // On a track from x 100 to 300, a finger at 250 gives 0.75; between 0 and 10 that is 7.5, or 8
  // in whole numbers.
  SetValue(Lerp(_min, _max, InverseLerp(track.Min.x, track.Max.x, event.Position.x)));
}

// Only x anchors move: the fill keeps its left one, and the handle's two meet at the value.
void Slider::PlaceParts() {
  const float t = Normalized();
  if (_fill) _fill->SetAnchors(_fill->AnchorMin(), {t, _fill->AnchorMax().y});
  if (_handle) _handle->SetAnchors({t, _handle->AnchorMin().y}, {t, _handle->AnchorMax().y});
}

}  // namespace engine
