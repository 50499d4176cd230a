#pragma once

#include <optional>

#include "engine/content/asset.h"
#include "engine/reactive/signal.h"
#include "world/damage/damage_args.h"

namespace engine {
class Fields;
}

namespace frame {
class HealthData;
}

namespace world {

using frame::HealthData;

// Health seen from outside.
class IHealth : public engine::Interface {
 public:
  virtual float HealthPercent() const = 0;
  virtual float CurrentHealth() const = 0;
  virtual float MaxHealth() const = 0;
  virtual bool IsDead() const = 0;
  virtual bool IsFullHp() const = 0;
  virtual void Died(const DamageArgs& args) = 0;
  // Each is absent (null) until Enable, and replaced by a fresh one at every Enable.
  virtual const engine::Signal<DamageArgs>* OnGetDamage() const = 0;
  virtual const engine::Signal<DamageArgs>* OnDied() const = 0;
  virtual const engine::Signal<>* OnChangeHealth() const = 0;
};

// The points of anything that can die, embedded in its owner and described with it in content:
//   "_health": {"CurrentHealth": 100, "MaxHealth": 100, "ReceptiveHits": ["RayCast", "Melee"]}
// The arithmetic works from the start; the signals exist from Enable to Disable.
// An object of its own inside whatever owns it (a character, a weapon, a head), so that a bar or a strategy that
// keeps it holds a Ref, and finds it gone with its owner.
class Health : public engine::Object, public IHealth {
 public:
  Health() = default;
  Health(float current, float maximum, HitType receptive = {})
      : _currentHealth(current), _maxHealth(maximum), _receptiveHits(receptive) {}
  Health(const Health&) = delete;
  Health& operator=(const Health&) = delete;
  ~Health() override;

  void Describe(engine::Fields& fields) override;

  // 0 when the maximum is 0 or less, rather than a division by it.
  float HealthPercent() const override;
  float CurrentHealth() const override { return _currentHealth; }
  float MaxHealth() const override { return _maxHealth; }
  bool IsDead() const override { return _isDead; }
  bool IsFullHp() const override;
  HitType ReceptiveHits() const { return _receptiveHits; }
  // Plain setters, for owners and saves.
  void SetCurrentHealth(float value) { _currentHealth = value; }
  void SetMaxHealthValue(float value) { _maxHealth = value; }
  void SetIsDead(bool dead) { _isDead = dead; }
  void SetReceptiveHits(HitType hits) { _receptiveHits = hits; }

  const engine::Signal<DamageArgs>* OnGetDamage() const override { return Opt(_onGetDamage); }
  const engine::Signal<DamageArgs>* OnDied() const override { return Opt(_onDied); }
  const engine::Signal<>* OnChangeHealth() const override { return Opt(_onChangeHealth); }

  // Makes fresh signals (subscribers must subscribe again); with `setup`, also SetUp without an asset.
  void Enable(bool setup);
  void Disable();
  // The maximum from the record's own asset, else from `asset`; the current points follow it. Raises nothing.
  void SetUp(const HealthData* asset = nullptr);

  // Tells OnGetDamage of every hit; only hits in ReceptiveHits take points, and reaching 0 kills once.
  void GetDamage(DamageArgs& args);
  // Points without a hit: no filter, no OnGetDamage; a death tells OnDied an all-zero record.
  void GetDamageSilent(float amount);
  // Kills at once, whatever the points, and tells OnDied each time.
  void Died(const DamageArgs& args) override;
  void Resurrect(float fraction);
  void SetMaxHealth(float value);
  // Grows the current points and the maximum together.
  void AddHealth(float amount);

 private:
  template <class S>
  static const S* Opt(const std::optional<S>& signal) {
    return signal ? &*signal : nullptr;
  }
  void TakePoints(float amount, const DamageArgs& args);

  float _currentHealth = 100;
  float _maxHealth = 100;
  bool _isDead = false;
  HitType _receptiveHits{};
  engine::Asset<HealthData> _healthData;
  std::optional<engine::Signal<DamageArgs>> _onGetDamage;
  std::optional<engine::Signal<DamageArgs>> _onDied;
  std::optional<engine::Signal<>> _onChangeHealth;
};

}  // namespace world
