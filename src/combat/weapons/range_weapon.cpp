/*
 * Runs the shot timer and the trigger state that feeds it. While the gun is enabled, the drag's
 * second-touch signals reach StartShooting and StopShooting; FrameStep calls the derived gun's
 * Shoot once the timer has run out and IsShooting holds.
 */
#include "combat/weapons/range_weapon.h"

#include "engine/content/fields.h"
#include "engine/scene/world.h"
#include "world/drag/drag_behaviours.h"

namespace cast {

void RangeWeapon::Describe(Fields& fields) {
  Weapon::Describe(fields);
  FIELD(_fireRate);
  FIELD(_canBeEated);
  FIELD(_targetMask);
  FIELD(_shootOrigin);
  fields.Check(_fireRate > 0, "a gun's fire rate is the seconds between shots, and must be positive");
  fields.Check(!Drag() || dynamic_cast<MultiTouchDrag*>(Drag().Get()),
               "a gun's drag must be a MultiTouchDrag, so that a second finger can pull the trigger");
}

void RangeWeapon::EnableStep() {
  Weapon::EnableStep();
  // Ends earlier subscriptions first, so that enabling twice does not leave two handlers on one
  // signal.
  _disposable.EndActivities();
  _multiTouchDrag = Drag().As<MultiTouchDrag>();
  if (!_multiTouchDrag) return;
  _multiTouchDrag->Enable();
  _multiTouchDrag->OnSecondTouchBeginDrag.Subscribe(_disposable, [this] { StartShooting(); });
  _multiTouchDrag->OnSecondEndDragCommand.Subscribe(_disposable, [this] { StopShooting(); });
}

void RangeWeapon::DisableStep() {
  Weapon::DisableStep();
  _disposable.EndActivities();
  if (_multiTouchDrag) _multiTouchDrag->Disable();
}

void RangeWeapon::FrameStep() {
  // An idle timer stops just below 0, so no shots are saved up. With a rate of 0.2 and frames of
  // 0.016 s, held fire goes off every 13th frame, 0.208 s apart.
  if (_timer >= 0) _timer -= Time().Delta();
  if (_timer < 0 && IsShooting()) {
    Shoot();
    // Set, not added: the overshoot of the frame is dropped.
    _timer = _fireRate;
  }
  OnUpdate();
}

void RangeWeapon::StartShooting() {
  if (AutoShoot()) return;
  _isShooting = true;
  OnStartShooting();
}

void RangeWeapon::StopShooting() {
  if (AutoShoot()) return;
  _isShooting = false;
  OnStopShooting();
}

void RangeWeapon::ToggleAutoShoot() {
  const bool wasOn = AutoShoot();
  // Switched before the hooks run, so they already see the new AutoShoot().
  _autoShoot.Set(!wasOn);
  if (wasOn) {
    OnStopShooting();
  } else {
    OnStartShooting();
  }
}

void RangeWeapon::SetFillLine(float amount) {
  _fillLine = amount;
  if (ShootingLine()) ShootingLine()->Show(amount);
}

void RangeWeapon::HideFillLine() {
  _fillLine = -1;
  if (ShootingLine()) ShootingLine()->Hide();
}

REGISTER_TYPE(ProjectileWeapon);

}  // namespace cast
