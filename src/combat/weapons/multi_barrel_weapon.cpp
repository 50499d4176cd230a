/*
 * Delays each shot by a wind-up and draws it with one tracer per entry in _origins. Shoot only
 * starts WindUp; after the delay, that casts the rays, and the base class calls CreateProjectile
 * with each end point.
 */
#include "combat/weapons/multi_barrel_weapon.h"

#include <cmath>

#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/tasks/task.h"
#include "engine/tween/tween.h"
#include "frame/audio/audio_service.h"

namespace cast {

void MultiBarrelWeapon::Describe(Fields& fields) {
  HitScanWeapon::Describe(fields);
  FIELD(_delayAfterAccumulation);
  FIELD(_accumulationSound);
  FIELD(_origins);
  fields.Check(_delayAfterAccumulation >= 0, "a wind-up may not take negative time");
}

void MultiBarrelWeapon::Inject(Scope& scope) {
  HitScanWeapon::Inject(scope);
  _audioService = scope.Find<frame::IAudioService>();
}

void MultiBarrelWeapon::Shoot() { Run(WindUp()); }

Task<> MultiBarrelWeapon::WindUp() {
  PlayMuzzleFlash();
  if (_audioService && _accumulationSound) _audioService->PlayOneShot(_accumulationSound, ShootOrigin().Position(), 1);
  // Whole milliseconds, as the trigger's clock counts them.
  co_await Delay(std::round(_delayAfterAccumulation * 1000) * 0.001f);
  PlayShotSound();
  PlayAdditionalEffect();
  // The rays are cast only now, so the shot follows the muzzle's aim at the end of the wind-up.
  CastRays();
}

void MultiBarrelWeapon::CreateProjectile(Vec3 endPoint) { Flights().Run(FlyTracers(endPoint)); }

Task<> MultiBarrelWeapon::FlyTracers(Vec3 endPoint) {
  const Vec3 shot = endPoint - ShootOrigin().Position();
  // Both lists are declared before giveBack, which holds them by reference and must find them
  // alive when it runs.
  std::vector<Ref<SceneObject>> tracers;
  std::vector<Tween> flights;
  // Also when the gun is switched off or gone mid-flight: last taken, first back.
  Finally giveBack([this, &tracers, &flights] {
    for (Tween& flight : flights) flight.Kill();
    for (auto tracer = tracers.rbegin(); tracer != tracers.rend(); ++tracer) ReturnTracer(*tracer);
  });
  for (const Ref<SceneObject>& origin : _origins) {
    if (!origin) continue;
    const Ref<SceneObject> tracer = TakeTracer(origin->Position(), shot);
    if (!tracer) break;
    // The same offset is added to every barrel: a shot of (10, 0, 0) from a barrel at (0, 0.2, 0)
    // ends at (10, 0.2, 0).
    flights.push_back(Launch(*tracer, origin->Position() + shot));
    tracers.push_back(tracer);
  }
  co_await Delay(kTracerLinger);
}

REGISTER_TYPE(MultiBarrelWeapon);

}  // namespace cast
