/*
 * A shot here is a coroutine: flash and charge sound at once, a wait, then the shot sound and the
 * rays. GetHitHandler supplies the dealer that judges what the rays meet, passing the gun along so
 * that cures and damage records can name it. Tracers are coroutines too, each holding its tracer
 * until a fixed linger is over.
 */
#include "combat/weapons/anti_parasite_weapon.h"

#include <cmath>

#include "characters/character.h"
#include "characters/parts/character_part.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/tasks/task.h"
#include "engine/tween/tween.h"
#include "frame/audio/audio_service.h"

namespace cast {

REGISTER_TYPE(AntiParasiteWeapon);

void AntiParasiteWeapon::Describe(Fields& fields) {
  HitScanWeapon::Describe(fields);
  FIELD(_delayAfterAccumulation);
  FIELD(_accumulationSound);
  fields.Check(_delayAfterAccumulation >= 0, "a wind-up cannot take negative time");
}

std::unique_ptr<IHitScanDamageDealer> AntiParasiteWeapon::GetHitHandler() {
  return std::make_unique<AntiParasiteDamageDealer>(*this, Damage(), Unpin(), HitForce(), HitType());
}

void AntiParasiteWeapon::Shoot() { Run(WindUpShot()); }

Task<> AntiParasiteWeapon::WindUpShot() {
  PlayMuzzleFlash();
  if (const Ref<frame::IAudioService> audio = AudioService(); audio && _accumulationSound)
    audio->PlayOneShot(_accumulationSound, ShootOrigin().Position(), 1);
  // Rounded to whole milliseconds: 0.3004 s waits 0.3 s.
  co_await Delay(std::round(_delayAfterAccumulation * 1000) / 1000);
  PlayShotSound();
  PlayAdditionalEffect();
  CastRays();
}

void AntiParasiteWeapon::CreateProjectile(Vec3 endPoint) { Flights().Run(FlyTracer(endPoint)); }

Task<> AntiParasiteWeapon::FlyTracer(Vec3 endPoint) {
  const Vec3 muzzle = ShootOrigin().Position();
  const Ref<SceneObject> tracer = TakeTracer(muzzle, endPoint - muzzle);
  if (!tracer) co_return;
  Tween flight = Launch(*tracer, endPoint);
  // Set up only once a tracer was really taken. The flight is killed before the tracer goes back,
  // so no running tween moves a tracer that has been returned.
  Finally giveBack([this, tracer, flight]() mutable {
    flight.Kill();
    ReturnTracer(tracer);
  });
  co_await Delay(kTracerLinger);
}

AntiParasiteDamageDealer::AntiParasiteDamageDealer(AntiParasiteWeapon& weapon, float damage, float unpin,
                                                   float hitForce, world::HitType hitType)
    : AbstractHitScanDamageDealer(weapon, damage, unpin, hitForce, hitType), _weapon(&weapon) {}

// Returns true when the hit is skipped as a repeat, false when damage was dealt. The caller's
// charId holds the last character met: if it is 7, another part of character 7 is cured but not
// damaged, while a part of 9 takes damage and makes it 9. Id 0 means no repeat check, so such
// parts are damaged each time.
bool AntiParasiteDamageDealer::HandleDamage(const RaycastHit& hit, uint32_t& charId, bool& isBlocking,
                                            world::IDamagable& damagable) {
  // Comes before the repeat check, so a strong blocker is reported even when its damage is
  // skipped.
  if (damagable.HitScanBlocking() == world::HitScanBlocking::Strong) isBlocking = true;
  if (auto* part = dynamic_cast<CharacterPart*>(&damagable)) {
    // Every part the ray meets asks; a character that is cured already ignores the rest.
    if (const Ref<world::IInfected> infected = part->Owner().Self().Get<world::IInfected>())
      infected->CureInfection(Ref<world::ICureInfection>(_weapon.Get()));
    if (part->CharacterId() != 0 && part->CharacterId() == charId) return true;
    charId = part->CharacterId();
  }
  world::DamageArgs args(Damage, _weapon, hit.Point, HitType, hit, hit.Normal);
  damagable.GetDamage(args);
  return false;
}

}  // namespace cast
