/*
 * Fires a burst as a coroutine: each pass waits out the delay, casts through the base gun, turns
 * the barrel if asked and plays the flash and sound. `Shoot` and the coroutine share one counter,
 * which keeps a second pull from starting a burst inside the first.
 */
#include "combat/weapons/hit_scan_burst_weapon.h"

#include "engine/content/fields.h"
#include "engine/tasks/task.h"

namespace cast {
namespace {

// Four turns a second of burst, whatever the delay.
constexpr float kSpinDegreesPerSecond = 1440;

}  // namespace

void HitScanBurstWeapon::Describe(Fields& fields) {
  HitScanWeapon::Describe(fields);
  FIELD(_gunTransform);
  FIELD(_shootDelay);
  FIELD(_rotateGun);
  fields.Check(_shootDelay >= 0, "a burst's delay between shots may not be negative");
  fields.Check(!_rotateGun || _gunTransform, "a spinning barrel needs _gunTransform");
}

std::unique_ptr<IHitScanDamageDealer> HitScanBurstWeapon::GetHitHandler() {
  return std::make_unique<HitScanDamageDealer>(*this, Damage(), Unpin(), HitForce(), HitType());
}

void HitScanBurstWeapon::Shoot() {
  if (_burstShootsRemaining > 0) return;
  PlayMuzzleFlash();
  PlayShotSound();
  PlayAdditionalEffect();
  // The gun's own lifetime: a burst ends when the gun is destroyed.
  Run(CreateRayCast(RayCastCount(), _shootDelay));
}

Task<> HitScanBurstWeapon::CreateRayCast(int rayNumber, int delayms) {
  for (int shot = 0; shot < RayCastCount(); ++shot) {
    // Raised before the wait and lowered after the shot, with no suspension between one pass's end
    // and the next one's start, so callers see 1 throughout, not the number of shots left.
    ++_burstShootsRemaining;
    co_await Delay(static_cast<float>(delayms) * 0.001f);
    HitScanWeapon::CreateRayCast(rayNumber);
    if (_rotateGun && _gunTransform) {
      // A delay of 100 ms gives 0.1 * 1440 = 144 degrees a shot.
      const float degrees = static_cast<float>(delayms) * 0.001f * kSpinDegreesPerSecond;
      _gunTransform->SetLocalRotation(_gunTransform->LocalRotation() * AngleAxis(degrees, Vec3(1, 0, 0)));
    }
    PlayMuzzleFlash();
    PlayShotSound();
    --_burstShootsRemaining;
  }
}

REGISTER_TYPE(HitScanBurstWeapon);

}  // namespace cast
