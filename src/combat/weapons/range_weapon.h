#pragma once

// STAND-IN until the guns land: the few members of the gun base that characters call, under the names the guns
// use. When the real header arrives it replaces this file whole; nothing else changes.

#include "combat/weapon.h"
#include "engine/reactive/signal.h"

namespace cast {

class RangeWeapon : public Weapon {
 public:
  virtual void Shoot() = 0;

  // Both are ignored under auto-fire.
  void StartShooting() {
    if (!AutoShoot()) _isShooting = true;
  }
  void StopShooting() {
    if (!AutoShoot()) _isShooting = false;
  }
  void ToggleAutoShoot() { _autoShoot.Set(!_autoShoot.Value()); }
  bool AutoShoot() const { return _autoShoot.Value(); }
  bool IsShooting() const { return _isShooting || _autoShoot.Value(); }

  void SetFillLine(float amount) { _fillLine = amount; }
  void HideFillLine() { _fillLine = -1; }
  // What the aim line shows; below 0 while hidden.
  float FillLine() const { return _fillLine; }

  engine::SceneObject& ShootOrigin() const { return _shootOrigin ? *_shootOrigin : Self(); }

 protected:
  engine::Ref<engine::SceneObject> _shootOrigin;

 private:
  bool _isShooting = false;
  float _fillLine = -1;
  engine::Property<bool> _autoShoot{false};
};

}  // namespace cast
