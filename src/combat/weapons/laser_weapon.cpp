/*
 * Shows each shot as one or two pooled tracers that Launch sends to the same end point. They stay
 * out for kTracerLinger seconds and then go back, or sooner when the pool closes and ends
 * Flights().
 */
#include "combat/weapons/laser_weapon.h"

#include "engine/content/fields.h"
#include "engine/tasks/task.h"
#include "engine/tween/tween.h"

namespace cast {

void LaserWeapon::Describe(Fields& fields) {
  HitScanWeapon::Describe(fields);
  FIELD(_additionalProjectile);
}

void LaserWeapon::CreateProjectile(Vec3 endPoint) { Flights().Run(FlyBeams(endPoint)); }

Task<> LaserWeapon::FlyBeams(Vec3 endPoint) {
  const Vec3 muzzle = ShootOrigin().Position();
  const Ref<SceneObject> beam = TakeTracer(muzzle, endPoint - muzzle);
  if (!beam) co_return;
  Ref<SceneObject> second;
  Tween secondFlight;
  if (_additionalProjectile) {
    const Vec3 from = _additionalProjectile->Position();
    second = TakeTracer(from, endPoint - from);
    if (second) secondFlight = Launch(*second, endPoint);
  }
  Tween flight = Launch(*beam, endPoint);
  // Both tweens are killed before the tracers are returned, so neither goes on moving a pooled
  // object.
  Finally giveBack([this, beam, second, flight, secondFlight]() mutable {
    flight.Kill();
    secondFlight.Kill();
    ReturnTracer(beam);
    if (second) second->SetPosition(ShootOrigin().Position());
    ReturnTracer(second);
  });
  co_await Delay(kTracerLinger);
}

REGISTER_TYPE(LaserWeapon);

}  // namespace cast
