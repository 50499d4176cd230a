#pragma once

// The one painter of blood on a scene: a splat where a hit lands, no more than one a second (real time, so a pause
// or slow motion does not hold it), only when the main setting allows paint; and the wounds of big hits on limbs;
// green while the run's cheats say so (IBloodColor, from the scope).
//
// It is its scene scope's one PaintLink; whatever paints takes it in its Inject:
//
//   void Grenade::Inject(Scope& scope) { _paint = scope.Find<PaintLink>(); }
//   if (_paint) _paint->HandleDecal(hit.Point, LookRotation(-hit.Normal));

#include <optional>

#include "engine/content/asset.h"
#include "engine/reactive/signal.h"
#include "engine/scene/layers.h"
#include "frame/utils/singleton.h"

namespace engine {
struct DecalStyle;
}

namespace frame {
class ISettingsManager;
}

namespace world {

using engine::Color;
using engine::Quat;
using engine::Vec3;

// The other colour of blood, as content gives it. `Enabled` paints in it from the start.
class PaintData final : public engine::DataAsset {
 public:
  void Describe(engine::Fields& fields) override;

  bool Enabled = false;
  engine::Color Color{0, 1, 0, 1};
};

// Whether blood shows in its other colour. The run's cheats own the switch and keep its state; a painter asks when it
// starts and hears each flip, so that no scene writes it into content that every scene shares.
class IBloodColor : public engine::Interface {
 public:
  virtual bool IsGreen() const = 0;
  virtual const engine::Signal<bool>& Switched() const = 0;
};

class PaintLink final : public frame::Singleton<PaintLink> {
 public:
  void Describe(engine::Fields& fields) override;
  // Reads whether the main setting allows paint (a project without that setting paints nothing), and takes the run's
  // blood colour, when the scope has one.
  void Inject(engine::Scope& scope) override;
  void DisableStep() override { _activeUntil = -1; }

  // Reads the setting itself: for scenes and tests that have the manager at hand.
  void Setup(const frame::ISettingsManager& settings);

  // One splat at the point, projected along the rotation's forward; dropped while the last one is younger than the
  // delay, or when paint is off. True when it painted.
  bool HandleDecal(Vec3 position, Quat rotation);
  // A wound on a limb: a patch of the wound style stuck onto `part` at a point of its surface, facing out along
  // `normal`, drawn `raise` above it, and moving with it. Part of the figure's look rather than spilt paint, so neither
  // the splats' delay nor the paint setting holds it back. True when it painted.
  bool PaintWound(Vec3 point, Vec3 normal, engine::Ref<engine::SceneObject> part, float raise = 0);
  // Green blood, or the style's own colour again.
  void ChangeColor(bool isGreen);

  bool IsEnabled() const { return _isEnabled; }
  bool IsGreen() const { return _tint.has_value(); }

  engine::Asset<world::PaintData> PaintData;

 private:
  engine::Asset<engine::DecalStyle> _decal;
  engine::Asset<engine::DecalStyle> _wound;
  engine::Ref<IBloodColor> _blood;
  // What splats land on: a side-on scene with things flying before its backdrop paints the backdrop alone.
  engine::LayerMask _layers = engine::LayerMask::All();
  // Real seconds between two splats.
  float _delay = 1;
  bool _isEnabled = false;
  // The real time until which further splats are dropped.
  double _activeUntil = -1;
  std::optional<Color> _tint;
};

}  // namespace world
