/*
 * Both effects are coroutines that change the scene, wait, and put it back. A Finally guard in
 * each covers the waits, and references are tested again after a wait because their objects may be
 * gone by then.
 */
#include "units/flying/unit_effects.h"

#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tween.h"
#include "frame/effects/vfx_factory.h"

namespace cast {

namespace {
constexpr float kTumble = 1;
constexpr float kLying = 5;
constexpr float kFlingSpeed = 5;
}  // namespace

Task<> FlingPart(Ref<SceneObject> unit, Ref<SceneObject> piece) {
  return HandlePart(std::move(unit), std::move(piece), Random().InsideUnitSphere() * kFlingSpeed);
}

Task<> HandlePart(Ref<SceneObject> unit, Ref<SceneObject> piece, Vec3 velocity) {
  if (!unit || !piece) co_return;
  piece->SetParent(nullptr);
  // Set only once the piece is back under its unit; on every other way out the guard destroys the
  // piece.
  bool home = false;
  // Cut short, the piece would lie loose in the yard with nothing to take it back.
  Finally sweep([piece, &home] {
    if (!home && piece) piece->Destroy();
  });
  co_await NextFrame();
  const Vec3 angles(Random().Range(0.0f, 360.0f), Random().Range(0.0f, 360.0f), Random().Range(0.0f, 360.0f));
  RotateTo(*piece, Euler(angles.x, angles.y, angles.z), kTumble);
  while (piece && piece->Position().y > 0) {
    co_await NextFrame();
    if (!piece) co_return;
    const float seconds = Time().Delta();
    // Speed changes before position: from rest, with gravity -9.81 and a 0.02 s frame, the speed
    // becomes -0.196 and the piece drops 0.004.
    velocity += SystemOf<PhysicsWorld>().Gravity() * seconds;
    piece->SetPosition(piece->Position() + velocity * seconds);
  }
  if (!piece) co_return;
  const Vec3 at = piece->Position();
  // The last step can pass through the floor, so the height is set back to 0.
  piece->SetPosition({at.x, 0, at.z});
  co_await Delay(kLying);
  if (!piece || !unit) co_return;
  piece->SetActive(false);
  piece->SetParent(unit);
  home = true;
}

Task<> StrikeEffect(Ref<frame::IVFXFactory> pool, std::string name, world::DamageArgs args) {
  // An exact comparison: a hit that combines RayCast with another kind gets no effect.
  if (!pool || name.empty() || args.HitType != world::HitType::RayCast) co_return;
  Ref<ParticleSystem> effect;
  if (!pool->TryGetParticle(name, effect)) co_return;
  Finally giveBack([pool, name, effect] {
    if (!effect || !pool) return;
    // Taken off the struck collider first, so that the pooled effect does not stay tied to that
    // object.
    effect->Self().SetParent(nullptr);
    pool->Release(name, effect);
  });
  SceneObject& at = effect->Self();
  at.SetPosition(args.HitPoint);
  if (args.RaycastHit.Collider) at.SetParent(&args.RaycastHit.Collider->Self());
  // A zero normal gives no direction to face, so the rotation is left alone.
  if (LengthSquared(args.RaycastHit.Normal) > 0) at.SetRotation(LookRotation(args.RaycastHit.Normal));
  effect->Play();
  co_await Delay(effect->Duration());
}

}  // namespace cast
