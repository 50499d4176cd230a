#include "combat/weapons/weapon.h"

#include "engine/audio/sound_clip.h"
#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/reactive/message_bus.h"

namespace cast {

void Weapon::Describe(Fields& fields) {
  FIELD(_collider);
  FIELD(_health);
  FIELD(_drag);
  FIELD(_damage);
  FIELD(_hitScanBlocking);
  FIELD(_hitEffectNames);
  FIELD(_hitSounds);
  FIELD(_actions);
  FIELD(_forceBlockSave);
  fields.Check(_damage >= 0, "a weapon's damage may not be negative");
}

void Weapon::Inject(Scope& scope) {
  _publisher = scope.Find<MessageBus>();
  _shootingLine = scope.Find<ShootingLineController>();
  // STAND-IN: the scene's effect pool and audio service are taken here once they land, for HitEffect and HitSound.
}

void Weapon::EnableStep() {
  for (const auto& action : _actions) action->Enable();
  _health.Enable(false);
  _disposable = _health.OnDied()->Subscribe([this](const DamageArgs& args) { OnDied(args); });
}

void Weapon::DisableStep() {
  for (const auto& action : _actions) action->Dispose();
  _disposable.Dispose();
  _health.Disable();
}

void Weapon::DestroyStep() {
  if (_publisher) _publisher->Publish(EntityRepositoryEvent{EntityEventType::Destroyed, this});
}

void Weapon::GetDamage(DamageArgs& args) {
  HitEffect(args);
  HitSound(args);
  _health.GetDamage(args);
}

bool Weapon::CanSave() const {
  return !Self().IsDoomed() && IsEnabled() && !(_drag && _drag->IsBlocked()) && !_forceBlockSave;
}

std::vector<SelectableAction*> Weapon::GetActions() {
  std::vector<SelectableAction*> actions;
  for (const auto& action : _actions) actions.push_back(action.get());
  return actions;
}

void Weapon::HitEffect(DamageArgs& args) {
  if (args.HitType != HitType::RayCast || _hitEffectNames.empty()) return;
  // STAND-IN: a random name of _hitEffectNames from the scene's effect pool, at args.HitPoint facing args.Normal.
}

void Weapon::HitSound(DamageArgs& args) {
  if (args.HitType != HitType::RayCast || _hitSounds.empty()) return;
  // STAND-IN: a random clip of _hitSounds through the scene's audio service, at args.HitPoint, volume 1.
}

}  // namespace cast
