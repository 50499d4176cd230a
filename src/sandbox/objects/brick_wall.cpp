/*
 * Gathers blows and knocks into one health and turns its death into a single collapse. Bricks
 * forward to the wall, GetDamage and OnCollision feed the health, and the health's OnDied signal,
 * subscribed in EnableStep, leads to Break. The factory, effects and audio are each tested before
 * use, so a wall lacking one still breaks and is destroyed.
 */
#include "sandbox/objects/brick_wall.h"

#include <fmt/format.h>

#include "engine/audio/sound_clip.h"
#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "world/repository/factory.h"

namespace sandbox {

REGISTER_TYPE(BrickWall);
REGISTER_TYPE(BrickWallPart);

void BrickWall::Describe(Fields& fields) {
  AbstractObject::Describe(fields);
  FIELD(_breakFxName);
  FIELD(_hitEffect);
  FIELD(_fxPoints);
  REQUIRED_FIELD(_clips);
  FIELD(_disabledParts);
  FIELD(_forceToDestroy);
  fields.Check(!_clips.empty(), "a wall needs at least one clip to crash with");
  fields.Check(_forceToDestroy >= 0, "_forceToDestroy may not be negative");
}

void BrickWall::Inject(Scope& scope) {
  AbstractObject::Inject(scope);
  _factory = scope.Find<world::IMainFactory>();
}

void BrickWall::EnableStep() {
  _health.Enable(false);
  _health.OnDied()->Subscribe(*this, [this](const world::DamageArgs& args) { Break(args); });
}

void BrickWall::DisableStep() { _health.Disable(); }

void BrickWall::GetDamage(world::DamageArgs& args) {
  if (_broken) return;
  // A monster's blow, which carries its attack as the source of its melee details, fells a wall at once; that
  // comes with the monsters.
  PlayHitEffect(args);
  _health.GetDamage(args);
}

void BrickWall::OnCollision(const Collision& collision) {
  if (_broken) return;
  // HardKnock yields a value only for a knock that counts. It goes straight to the health, so a
  // collision plays no hit effect.
  if (std::optional<world::DamageArgs> knock = HardKnock(collision, _forceToDestroy)) _health.GetDamage(*knock);
}

void BrickWall::PlayHitEffect(const world::DamageArgs& args) {
  // Only ray-cast hits get the effect, since the collider and normal used below come from their
  // RaycastHit.
  if (args.HitType != world::HitType::RayCast || _hitEffect.empty() || !_vfxFactory) return;
  const Ref<Collider> collider = args.RaycastHit.Collider;
  Ref<ParticleSystem> effect;
  if (!collider || !_vfxFactory->TryGetParticle(_hitEffect, effect)) return;
  effect->Self().SetParent(&collider->Self());
  // Placed after the parenting, so the hit point and normal decide the final pose. Under the
  // struck collider, the effect follows that brick if it moves.
  effect->Self().SetPositionAndRotation(args.HitPoint, LookRotation(args.RaycastHit.Normal));
  effect->Play();
  // Back to the pool when it has played out, or before the wall takes it down with it.
  _vfxFactory->AutoRelease(_hitEffect, effect);
}

void BrickWall::Break(const world::DamageArgs& args) {
  if (_broken) return;
  // Set before anything is created or played, so a blow arriving during the collapse is ignored by
  // GetDamage, OnCollision and Break alike.
  _broken = true;
  for (size_t k = 0; k < _disabledParts.size(); ++k) {
    const Ref<SceneObject> part = _disabledParts[k];
    if (!_factory || !part) continue;
    // The number follows the position in the list, not the count of pieces made: if the second of
    // three entries is empty, piece1 and piece3 appear. The order of _disabledParts must therefore
    // match the factory ids.
    _factory->Create<world::AbstractObject>(fmt::format("{}{}", kPieceId, k + 1), part->Position(), part->Rotation());
  }
  for (const Ref<SceneObject>& point : _fxPoints) {
    Ref<ParticleSystem> effect;
    // The tests run left to right, so the factory is asked only when there is a point, a name and
    // a factory; a failed lookup skips just this point.
    if (!point || _breakFxName.empty() || !_vfxFactory || !_vfxFactory->TryGetParticle(_breakFxName, effect)) continue;
    effect->Self().SetPosition(point->Position());
    effect->Play();
    _vfxFactory->AutoRelease(_breakFxName, effect);
  }
  if (_audioService) _audioService->PlayOneShot(std::span(_clips), args.HitPoint, 1);
  // Comes last because the steps above still read the positions of the parts and break points.
  Self().Destroy();
}

void BrickWallPart::Describe(Fields& fields) { REQUIRED_FIELD(_brickWall); }

void BrickWallPart::GetDamage(world::DamageArgs& args) {
  if (_brickWall) _brickWall->GetDamage(args);
}

void BrickWallPart::CollisionEnter(const Collision& collision) {
  if (_brickWall) _brickWall->OnCollision(collision);
}

}  // namespace sandbox
