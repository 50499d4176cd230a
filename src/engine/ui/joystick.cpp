/*
 * Turns one finger's position into a deflection and moves the knob to match. EnableStep registers
 * the stick with VirtualControls, which can read it through Feed until DisableStep removes it.
 * OnPress claims a finger, OnDrag follows that finger alone, and Rest lets go and puts the knob
 * and its colour back.
 */
#include "engine/ui/joystick.h"

#include "engine/content/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_box.h"

namespace engine {

REGISTER_TYPE(Joystick);

void Joystick::Describe(Fields& fields) {
  FIELD(_base);
  FIELD(_knob);
  FIELD(_radius);
  FIELD(_deadZone);
  FIELD(_horizontal);
  FIELD(_vertical);
  FIELD(_heldColor);
  fields.Check(_radius > 0, "_radius must be positive");
  fields.Check(_deadZone >= 0 && _deadZone < 1, "_deadZone is a fraction of the radius, 0 up to 1");
  fields.Check(!_horizontal.empty() && !_vertical.empty() && _horizontal != _vertical,
               "a joystick feeds two axes of different names");
}

void Joystick::CreateStep() {
  if (!_base) _base = Self().Get<RectBox>();
  if (_knob) _knobGraphic = _knob->Self().Get<Graphic>();
  // Taken before any press can tint the knob, as Rest restores this colour.
  if (_knobGraphic) _restColor = _knobGraphic->Tint();
}

void Joystick::EnableStep() { SystemOf<VirtualControls>().Add(*this); }

void Joystick::FrameStep() {
  // A press may be under way when the group turns deaf, so the stick lets go here rather than wait
  // for the release. Deflection tests the same thing and reads 0 even before this step runs.
  if (IsHeld() && !IsInteractableHere(Self())) Rest();
}

void Joystick::DisableStep() {
  // Centres the stick first, so it does not come back deflected when enabled again.
  Rest();
  SystemOf<VirtualControls>().Remove(*this);
}

const RectBox& Joystick::Base() const { return _base ? *_base : *Self().Get<RectBox>(); }

Vec2 Joystick::Deflection() const { return IsInteractableHere(Self()) ? _deflection : Vec2(); }

ControlFeed Joystick::Feed() const {
  return {.Horizontal = _horizontal, .Vertical = _vertical, .Deflection = Deflection()};
}

Vec2 Joystick::PointFor(Vec2 deflection) const {
  const RectBox& base = Base();
  const float length = Length(deflection);
  if (length == 0) return base.Placed().Centre();
  // The inverse of StickDeflection; a little past the rim for a full push, so rounding cannot fall short of it.
  const float reach = length >= 1 ? 1.05f : _deadZone + length * (1 - _deadZone);
  return base.Placed().Centre() + deflection / length * (reach * _radius * base.Scale());
}

void Joystick::OnPress(const PointerEvent& event) {
  // The first finger keeps the stick; a second one is ignored until it is let go.
  if (IsHeld() || !IsInteractableHere(Self())) return;
  _finger = event.Finger;
  if (_knobGraphic && _heldColor) _knobGraphic->SetTint(_heldColor->WithAlpha(_knobGraphic->Tint().A));
  Follow(event.Position);
}

void Joystick::OnDrag(const PointerEvent& event) {
  if (event.Finger == _finger) Follow(event.Position);
}

void Joystick::OnRelease(const PointerEvent& event) {
  if (event.Finger == _finger) Rest();
}

void Joystick::Follow(Vec2 position) {
  const RectBox& base = Base();
  // A box scaled to 0 would otherwise divide by zero.
  const float scale = base.Scale() > 0 ? base.Scale() : 1;
  const Vec2 offset = (position - base.Placed().Centre()) / scale;
  _deflection = StickDeflection(offset, _radius, _deadZone);
  // The knob shows where the thumb is, stopped at the rim, not the dead zone's reading.
  const float distance = Length(offset);
  // With a radius of 120, an offset of (200, 0) puts the knob at (120, 0).
  if (_knob) _knob->SetOffset(distance > _radius ? offset * (_radius / distance) : offset);
}

void Joystick::Rest() {
  _finger = -1;
  _deflection = {};
  if (_knob) _knob->SetOffset({});
  if (_knobGraphic && _heldColor) _knobGraphic->SetTint(_restColor.WithAlpha(_knobGraphic->Tint().A));
}

}  // namespace engine
