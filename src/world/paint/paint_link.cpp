/*
 * Gates and colours blood decals. Injection reads the paint setting and the current blood colour,
 * and later flips update the one tint that splats and wounds share. Splats must also pass the
 * setting and a real-time delay, while wounds need only a part to stick to.
 */
#include "world/paint/paint_link.h"

#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/paint/decal_style.h"
#include "engine/paint/decals.h"
#include "engine/scene/world.h"
#include "frame/settings/game_setting.h"

namespace world {

using namespace engine;

REGISTER_TYPE(PaintData);
REGISTER_TYPE(PaintLink);

void PaintData::Describe(Fields& fields) {
  FIELD(Enabled);
  FIELD(Color);
}

void PaintLink::Describe(Fields& fields) {
  REQUIRED_FIELD(_decal);
  REQUIRED_FIELD(_wound);
  FIELD(_delay);
  FIELD(_layers);
  REQUIRED_FIELD(PaintData);
  fields.Check(_delay >= 0, "_delay cannot be negative");
}

void PaintLink::Inject(Scope& scope) {
  // Found before Setup, which asks it for the current colour; the subscription below hears only
  // later flips.
  _blood = scope.Find<IBloodColor>();
  if (const Ref<frame::ISettingsManager> settings = scope.Find<frame::ISettingsManager>()) Setup(*settings);
  if (_blood) _blood->Switched().Subscribe(*this, [this](bool green) { ChangeColor(green); });
}

void PaintLink::Setup(const frame::ISettingsManager& settings) {
  _isEnabled = frame::PaintAllowed(settings);
  _activeUntil = -1;
  if ((PaintData && PaintData->Enabled) || (_blood && _blood->IsGreen())) ChangeColor(true);
}

bool PaintLink::HandleDecal(Vec3 position, Quat rotation) {
  const double now = Time().Now(TimeBase::Real);
  if (!_isEnabled || now < _activeUntil) return false;
  // Only an accepted splat restarts the wait. With a delay of 1, a splat at 5.0 drops one at 5.9
  // and allows one at 6.0.
  _activeUntil = now + _delay;
  SystemOf<Decals>().Project(*_decal, position, rotation * kForward, _tint, _layers);
  return true;
}

bool PaintLink::PaintWound(Vec3 point, Vec3 normal, engine::Ref<engine::SceneObject> part, float raise) {
  return part && SystemOf<Decals>().Paint(*_wound, point, normal, part, _tint, raise);
}

void PaintLink::ChangeColor(bool isGreen) {
  _tint = isGreen && PaintData ? std::optional<Color>(PaintData->Color) : std::nullopt;
}

}  // namespace world
