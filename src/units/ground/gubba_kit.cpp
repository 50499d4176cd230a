// What the fighting kinds share beyond the hopper's tree: the explosive watch, the victory song after a kill, the ray
// fan in front, and walking for the kinds on legs.

#include "characters/character.h"
#include "combat/weapon.h"
#include "engine/physics/rigidbody.h"
#include "units/ground/gubba.h"
#include "units/ground/zorbin_head.h"
#include "world/damage/explosive.h"

namespace cast {

namespace {
constexpr float kDangerPoll = 0.5f;
constexpr float kVictorySong = 4;
constexpr float kStandAfterBackOff = 0.2f;
}  // namespace

bool Gubba::ExplosiveNear() const {
  if (!_sandboxRepository) return false;
  for (const Ref<Weapon>& weapon : _sandboxRepository->Weapons()) {
    if (weapon && weapon->Self().Get<world::IExplosive>() &&
        LengthSquared(weapon->Self().Position() - Self().Position()) < kExplosiveDanger)
      return true;
  }
  return false;
}

Task<> Gubba::ObserveDangerous(bool onlyWhileEnabled) {
  for (;;) {
    co_await Delay(kDangerPoll);
    if ((onlyWhileEnabled && !IsEnabled) || !_sandboxRepository) continue;
    _inDanger = ExplosiveNear();
    if (_inDanger) {
      _onDangerOut = true;
    } else if (_onDangerOut) {
      _onDangerOut = false;
      Run(ShowHead());
    }
  }
}

Task<> Gubba::CheckHasTarget(bool idleAfterSong) {
  if (_danceAfterKill) {
    _danceAfterKill = false;
    bool anyoneLeft = false;
    if (_sandboxRepository) {
      for (const Ref<Character>& character : _sandboxRepository->Characters()) {
        if (character && !character->Health().IsDead() && character->CollidersEnabled) anyoneLeft = true;
      }
    }
    if (!anyoneLeft) co_await SingVictory(idleAfterSong);
  }
  co_await Delay(1);
}

Task<> Gubba::SingVictory(bool idleAfter) {
  _playMusic = false;
  _playingZorbin = true;
  // Cleared however the song ends, so that the rest pose is not locked out for good after the first song.
  Finally done([this] { _playingZorbin = false; });
  _head->ShowHead();
  _head->PlayMusic();
  co_await Delay(kVictorySong);
  _playingZorbin = false;
  if (idleAfter) _head->SetIdle();
}

void Gubba::SetIdleUnlessSinging() {
  if (!_playingZorbin) _head->SetIdle();
}

void Gubba::CastFan(const std::function<bool(const Ray&)>& visit) const {
  const Vec3 origin = Self().Position() + Self().Rotation() * _offset;
  const Vec3 axis = -Self().Forward();
  Vec3 direction = Forward();
  for (int i = 0; i < _rayCount; ++i) {
    // The turns add up: each ray turns i steps from the last.
    direction = AngleAxis(static_cast<float>(i) * _rotateValue, axis) * direction;
    if (visit(Ray{origin, direction})) return;
  }
}

void Gubba::WalkAlong(Vec3 direction, float speed) {
  const float vertical = _rigidbody->Velocity().y;
  _rigidbody->SetVelocity(direction * (Time().Delta() * speed) + kUp * vertical);
}

Task<> Gubba::BackOff(float seconds, float speed) {
  const double until = Time().Now() + seconds;
  while (Time().Now() < until) {
    WalkAlong(Self().Right(), speed);
    co_await NextFrame();
  }
  co_await Delay(kStandAfterBackOff);
}

}  // namespace cast
