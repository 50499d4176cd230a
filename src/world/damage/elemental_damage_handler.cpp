#include "world/damage/elemental_damage_handler.h"

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/paint/scorch.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tasks/task.h"
#include "frame/effects/vfx_factory.h"
#include "world/damage/health.h"

namespace world {

using namespace engine;

void ElementalDamageHandler::Describe(Fields& fields) {
  FIELD(_flameFxName);
  FIELD(_flameTime);
  FIELD(_minDamage);
  FIELD(_flameTimeWithoutDamage);
  FIELD(_getDamage);
  FIELD(_fxOffset);
  fields.Check(_flameTime > 0, "a fire needs a positive _flameTime to drain health over");
  fields.Check(_flameTimeWithoutDamage >= 0 && _minDamage >= 0, "a fire's time and threshold may not be negative");
}

void ElementalDamageHandler::SetUp(Health& health, SceneObject& transform, Ref<frame::IVFXFactory> vfxFactory) {
  _health = &health;
  _transform = &transform;
  _vfxFactory = vfxFactory;
}

void ElementalDamageHandler::GetDamage(DamageArgs& args) {
  if (_isFlame) return;
  _accumulatedDamage += args.Amount;
  if (_accumulatedDamage < _minDamage || !_vfxFactory || !_transform) return;
  if (!_vfxFactory->TryGetParticle(_flameFxName, _burnFX)) return;
  _isFlame = true;
  _transform->Run(Burn());
}

Task<> ElementalDamageHandler::Burn() {
  const Ref<ParticleSystem> effect = _burnFX;
  const Ref<frame::IVFXFactory> factory = _vfxFactory;
  const std::string name = _flameFxName;
  // Also when the prop goes first: the effect goes back to its pool rather than dying with it.
  Finally giveBack([this, effect, factory, name] {
    _burnFX = nullptr;
    if (!effect || !factory) return;
    effect->Stop();
    for (const Ref<ParticleSystem>& child : effect->Self().GetAllInChildren<ParticleSystem>()) child->Stop();
    // Out from under a prop that may be dying, or the pool would get back a doomed copy.
    effect->Self().SetParent({});
    factory->Release(name, effect);
  });
  effect->Self().SetParent(_transform.Get());
  effect->Self().SetLocalPosition(_fxOffset);
  effect->Play();
  while (true) {
    co_await NextPhysicsStep();
    const float step = Time().Delta();
    if (_getDamage) _health->GetDamageSilent(_health->MaxHealth() / _flameTime * step);
    _tempTime += step;
    // It darkens as it burns, and what burns away is charcoal.
    Scorch(*_transform,
           _health->IsDead() ? 1 : std::min(1.0f, _tempTime / std::min(_flameTime, _flameTimeWithoutDamage)));
    if (_health->IsDead() || _tempTime >= _flameTimeWithoutDamage) break;
  }
}

}  // namespace world
