#pragma once

// The firing clock that every gun shares: a shot every `_fireRate` seconds of game time while a second finger holds
// the gun, while a character aiming it asks, or on its own under auto-fire. No ammunition, no reloading.

#include "combat/weapon.h"
#include "engine/reactive/signal.h"
#include "engine/scene/layers.h"

namespace world {
class MultiTouchDrag;
}

namespace cast {

class RangeWeapon : public Weapon {
 public:
  void Describe(Fields& fields) override;
  void EnableStep() override;
  void DisableStep() override;
  void FrameStep() override;

  // One shot, now. The clock calls it, and so do units and attacks that hold the gun.
  virtual void Shoot() = 0;

  // Both are ignored under auto-fire.
  void StartShooting();
  void StopShooting();
  // Auto-fire on or off; the trigger is left as it was.
  void ToggleAutoShoot();
  bool AutoShoot() const { return _autoShoot.Value(); }
  const Property<bool>& AutoShootProperty() const { return _autoShoot; }
  bool IsShooting() const { return _isShooting || _autoShoot.Value(); }
  // Whether a unit's head hurt by this gun may take it over.
  bool CanBeEated() const { return _canBeEated; }

  // The HUD's aim-charge line, for the drag that aims a held gun.
  void SetFillLine(float amount);
  void HideFillLine();
  // What the line shows; below 0 while hidden.
  float FillLine() const { return _fillLine; }

  float FireRate() const { return _fireRate; }
  LayerMask TargetMask() const { return _targetMask; }
  // The muzzle: its position and forward axis are where a shot starts and where it goes. Without one, the gun's own.
  SceneObject& ShootOrigin() const { return _shootOrigin ? *_shootOrigin : Self(); }

 protected:
  virtual void OnUpdate() {}
  virtual void OnStartShooting() {}
  virtual void OnStopShooting() {}

 private:
  float _fireRate = 0.2f;
  bool _isShooting = false;
  bool _canBeEated = true;
  LayerMask _targetMask = LayerMask::All();
  Ref<SceneObject> _shootOrigin;
  Ref<MultiTouchDrag> _multiTouchDrag;
  // The second finger's subscriptions, renewed at each enable.
  Lifetime _disposable;
  // Seconds until the next shot may go; below 0 it is ready.
  float _timer = 0;
  float _fillLine = -1;
  Property<bool> _autoShoot{false};
};

// A gun whose shots are made elsewhere: its clock runs, and its shot does nothing.
class ProjectileWeapon : public RangeWeapon {
 public:
  void Shoot() override {}
};

}  // namespace cast
