/*
 * Keeps health points and announces hits, deaths and changes through signals that exist only
 * between Enable and Disable. Both damage paths meet in TakePoints, which clamps the points and
 * passes the first death to Died. Damage does not raise OnChangeHealth; only Resurrect,
 * SetMaxHealth and AddHealth do.
 */
#include "world/damage/health.h"

#include <cmath>

#include "engine/content/fields.h"
#include "frame/data/tuning_data.h"

namespace world {

Health::~Health() = default;

void Health::Describe(engine::Fields& fields) {
  fields("CurrentHealth", _currentHealth);
  fields("MaxHealth", _maxHealth);
  fields("ReceptiveHits", _receptiveHits);
  FIELD(_healthData);
}

float Health::HealthPercent() const { return _maxHealth > 0 ? _currentHealth / _maxHealth : 0; }

bool Health::IsFullHp() const { return std::abs(_currentHealth - _maxHealth) < 0.1f; }

void Health::Enable(bool setup) {
  _onGetDamage.emplace();
  _onDied.emplace();
  _onChangeHealth.emplace();
  if (setup) SetUp();
}

void Health::Disable() {
  _onGetDamage.reset();
  _onDied.reset();
  _onChangeHealth.reset();
}

void Health::SetUp(const HealthData* asset) {
  if (_healthData) asset = _healthData.get();
  if (asset) _maxHealth = asset->MaxHealth;
  _currentHealth = _maxHealth;
}

void Health::GetDamage(DamageArgs& args) {
  // Listeners are told before the points are taken, so they still read the old health.
  if (_onGetDamage) _onGetDamage->Emit(args);
  if (!engine::HasAny(_receptiveHits, args.HitType)) return;
  TakePoints(args.Amount, args);
}

void Health::GetDamageSilent(float amount) { TakePoints(amount, DamageArgs()); }

// A hit of 50 on 30 points leaves 0 and kills; landing exactly on 0 kills too. A negative amount
// heals, up to the maximum.
void Health::TakePoints(float amount, const DamageArgs& args) {
  _currentHealth -= amount;
  if (_currentHealth < 0) {
    _currentHealth = 0;
  } else {
    if (_currentHealth > _maxHealth) _currentHealth = _maxHealth;
    if (_currentHealth != 0) return;
  }
  if (!_isDead) Died(args);
}

void Health::Died(const DamageArgs& args) {
  _isDead = true;
  if (_onDied) _onDied->Emit(args);
}

void Health::Resurrect(float fraction) {
  _isDead = false;
  _currentHealth = _maxHealth * fraction;
  if (_onChangeHealth) _onChangeHealth->Emit();
}

void Health::SetMaxHealth(float value) {
  _currentHealth = _maxHealth = value;
  if (_onChangeHealth) _onChangeHealth->Emit();
}

// Adding 50 to 40 of 100 gives 90 of 150, so the percentage rises as well.
void Health::AddHealth(float amount) {
  _currentHealth += amount;
  _maxHealth += amount;
  // Before Enable there is nobody to tell.
  if (_onChangeHealth) _onChangeHealth->Emit();
}

}  // namespace world
