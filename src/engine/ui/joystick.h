#pragma once

// The on-screen stick a thumb steers a hero with. A finger pressed anywhere on its object pulls the knob from the
// centre of the base toward itself, no further than the rim, and the stick feeds its two axes of VirtualControls
// meanwhile ("Horizontal" and "Vertical" unless told otherwise). Its own object takes the touch (give it a clear
// image as large as the thumb's reach), so the base and the knob may be faded out or switched off and it still steers.

#include <optional>
#include <string>

#include "engine/input/pointer.h"
#include "engine/input/virtual_controls.h"
#include "engine/scene/component.h"

namespace engine {

class Graphic;
class RectBox;

class Joystick final : public Component,
                       public IPressHandler,
                       public IReleaseHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IVirtualControl {
 public:
  void Describe(Fields& fields) override;
  void CreateStep() override;
  void EnableStep() override;
  void FrameStep() override;
  void DisableStep() override;

  // Each axis -1 to 1 (x right, y up), within the unit circle; zero at rest, inside the dead zone and under a
  // canvas group that is not interactable (a HUD made deaf lets go of the stick).
  Vec2 Deflection() const;
  bool IsHeld() const { return _finger >= 0; }
  const std::string& Horizontal() const { return _horizontal; }
  const std::string& Vertical() const { return _vertical; }
  // Where a finger holds the stick at `deflection` (pixels from the bottom left, as of the last layout); a
  // deflection past the rim is held at the rim.
  Vec2 PointFor(Vec2 deflection) const;

  ControlFeed Feed() const override;

  void OnPress(const PointerEvent& event) override;
  void OnRelease(const PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent& /*event*/) override {}
  void OnDrag(const PointerEvent& event) override;

 private:
  void Follow(Vec2 position);
  void Rest();
  const RectBox& Base() const;

  // The stick's rest is the centre of the base; the knob moves over it. The base is the joystick's own box unless set.
  Ref<RectBox> _base;
  Ref<RectBox> _knob;
  // From the centre to the rim, in canvas units.
  float _radius = 120;
  // A fraction of the radius in which the stick reads 0, so a resting thumb does not creep.
  float _deadZone = 0.12f;
  std::string _horizontal = "Horizontal";
  std::string _vertical = "Vertical";
  // The knob's colour while a finger holds it, if it changes; its designed colour at rest. Either keeps the alpha
  // the knob has, so a knob faded out stays out.
  std::optional<Color> _heldColor;
  Color _restColor;
  Ref<Graphic> _knobGraphic;
  int _finger = -1;
  Vec2 _deflection;
};

}  // namespace engine
