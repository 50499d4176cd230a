/*
 * Adds a spinning part and flung debris to a jet unit, and builds a melee fighter on top of it.
 * The fighter's attack branch shows the head, then picks a head punch or the saw at random; both
 * deal their damage through AttackHandle, which searches a box ahead of the unit. ShootTask clears
 * a blocking thing through the same box. _inAttack keeps a second chosen attack from starting
 * during the first, while FrameStep separately pushes the body toward a target just out of reach.
 */
#include "units/ground/flying_zorbin_gubbas.h"

#include <algorithm>

#include "characters/character.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "frame/ai/tree_nodes.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "units/flying/unit_effects.h"
#include "units/ground/circular_saw_animator.h"
#include "units/ground/zorbin_head.h"
#include "world/damage/char_provider.h"
#include "world/damage/melee_custom_data.h"

namespace cast {

REGISTER_TYPE(FlyingZorbinGubbas);
REGISTER_TYPE(FlyingSawZorbin);

namespace {
constexpr size_t kMaxSawn = 20;
constexpr float kBlockStrike = 100;
constexpr int kBlockStrikes = 3;
// The closing-in push works only between these gaps beyond the reach.
constexpr float kCloseInGap = 5;
}  // namespace

void FlyingZorbinGubbas::Describe(Fields& fields) {
  MorvoGubba::Describe(fields);
  FIELD(_parts);
  FIELD(_animatedPart);
  FIELD(_rotationSpeed);
}

void FlyingZorbinGubbas::FrameStep() {
  MorvoGubba::FrameStep();
  if (_head->Health().IsDead() || _isFreeze || !_animatedPart) return;
  // The turn is multiplied on the left, so it is applied in world space about the unit's current
  // up axis, even when the unit is tipped. At 720 degrees a second, a frame of 0.01 s adds 7.2
  // degrees.
  _animatedPart->SetRotation(AngleAxis(_rotationSpeed * Time().Delta(), Self().Up()) * _animatedPart->Rotation());
}

void FlyingZorbinGubbas::OnDied() {
  MorvoGubba::OnDied();
  for (const Ref<SceneObject>& part : _parts) {
    Run(FlingPart(&Self(), part));
  }
}

void FlyingSawZorbin::Describe(Fields& fields) {
  FlyingZorbinGubbas::Describe(fields);
  REQUIRED_FIELD(_circularSawAnimator);
  FIELD(_cutSound);
  FIELD(_particleName);
  FIELD(_sawDamage);
  fields.Check(_sawDamage >= 0, "a saw's damage cannot be negative");
}

void FlyingSawZorbin::TreeState(bool state) {
  FlyingZorbinGubbas::TreeState(state);
  _circularSawAnimator->Idle(state);
}

// FrameStep measures its gap from this distance: an extend of 2 and an offset of 1 give 2 * 0.5 +
// 1 = 2.
float FlyingSawZorbin::DistCheck() const { return _meleeExtend * 0.5f + _meleeOffset; }

Vec3 FlyingSawZorbin::SawBoxCentre() const { return Self().Position() - Self().Right() * _meleeOffset; }

void FlyingSawZorbin::FrameStep() {
  FlyingZorbinGubbas::FrameStep();
  // Only a living saw jet with its AI on closes in; a dead or idle one would otherwise keep pushing.
  if (!_target || _head->Health().IsDead() || !IsEnabled) return;
  const float gap = _lastDistance - DistCheck();
  // With a reach of 2 the push works at distances above 2 and below 7; at either limit it is off.
  if (gap <= 0 || gap >= kCloseInGap) return;
  // This is the target's position minus SawBoxCentre, so the box of the saw, not the middle of the
  // unit, is steered onto the target.
  const Vec3 toSpot = _target->Position() - Self().Position() + Self().Right() * _meleeOffset;
  const Vec3 dir = Normalized(toSpot);
  // The push fades as the body nears _speed: at speed 2 with a _speed of 4 it adds 0.5 per second.
  // Above _speed it turns negative and brakes along the same direction.
  const float push = (_speed - Length(_rigidbody->Velocity())) * 0.25f * Time().Delta();
  _rigidbody->SetVelocity(_rigidbody->Velocity() + dir * push);
}

BehaviourTreeBuilder& FlyingSawZorbin::AttackSequence(BehaviourTreeBuilder& builder) {
  builder.Sequence("Beating");
  frame::AsyncAction(builder, "Show Head", *this, [this] { return ShowHead(); });
  frame::AsyncAction(builder, "MeleeAttack", *this, [this] { return ChooseMeleeAttack(); }).Wait(1);
  return builder.End();
}

Task<> FlyingSawZorbin::ChooseMeleeAttack() {
  if (_inAttack) co_return;
  _inAttack = true;
  // Clears the flag on every way out, the early return below included; a flag left up would block
  // all later attacks.
  Finally done([this] { _inAttack = false; });
  // The hunted one may have died or lost its colliders since it was picked, so it is tested again
  // before a blow is spent on it.
  if (!_currentClosest || !CharacterFilter(*_currentClosest)) {
    ResetTarget();
    co_return;
  }
  if (Random().Value() > 0.5f) {
    co_await HeadPunchAttack();
  } else {
    co_await SawAttacking();
  }
  _head->AccumulatedDamage = 0;
}

Task<> FlyingSawZorbin::HeadPunchAttack() {
  _head->PunchAnimation();
  co_await Delay(0.3f);
  // The box is searched after the delay, so whoever has left it within those 0.3 s is not hit.
  AttackHandle(_meleeDamage);
}

Task<> FlyingSawZorbin::SawAttacking() {
  _circularSawAnimator->Attack();
  if (_audioService) _audioService->PlayOneShot(_cutSound, Self().Position(), 1);
  co_await Delay(0.3f);
  // A tick lasts 0.1 s, or 0.2 s when it plays an effect. The whole cut thus takes about 0.8 to
  // 1.3 s and fits in the animator's 1.5 s swing.
  for (int tick = 0; tick < kSawTicks; ++tick) {
    co_await Delay(0.1f);
    // With the default damage of 60 each of the five ticks deals 12.
    const int hits = AttackHandle(_sawDamage / kSawTicks);
    Ref<ParticleSystem> effect;
    // TryGetParticle stands last in the chain, so an effect is taken only for a tick that hit
    // something.
    if (hits < 1 || !_vfxFactory || _particleName.empty() || !_vfxFactory->TryGetParticle(_particleName, effect)) {
      continue;
    }
    // Back to the pool however the tick ends, also when the unit goes mid-cut.
    Finally giveBack([this, effect] {
      if (!effect || !_vfxFactory) return;
      effect->Stop();
      _vfxFactory->Release(_particleName, effect);
    });
    effect->Self().SetPosition(SawBoxCentre());
    effect->Play();
    co_await Delay(0.1f);
  }
}

int FlyingSawZorbin::AttackHandle(float damage) {
  const Vec3 centre = SawBoxCentre();
  // The limit applies to the colliders found, before duplicates are dropped, so a character with
  // several colliders uses up several of the 20 places.
  const QueryFilter filter{.Layers = _layerMask, .HitTriggers = true, .MaxHits = kMaxSawn};
  std::vector<world::IDamagable*> hit;
  std::vector<uint32_t> people;
  int count = 0;
  for (const Ref<Collider>& collider : OverlapBox(centre, Vec3(_meleeExtend), Quat(), filter)) {
    if (!collider || collider->Self().IsUnder(Self())) continue;
    const Ref<world::IDamagable> damagable = collider->Self().Get<world::IDamagable>();
    if (!damagable || std::find(hit.begin(), hit.end(), damagable.Get()) != hit.end()) continue;
    // A character can offer a different damageable on each body part, which the pointer test above
    // lets through. The id catches those, so a tick of 12 costs a person 12 even with two parts in
    // the box.
    if (const Ref<world::ICharProvider> person = collider->Self().Get<world::ICharProvider>()) {
      if (std::find(people.begin(), people.end(), person->CharacterId()) != people.end()) continue;
      people.push_back(person->CharacterId());
    }
    world::MeleeCustomData& details =
        world::MeleeCustomData::GetOne(this, "saws", false, true, true, true, world::MeleeDamageType::Sharp, nullptr);
    world::DamageArgs args(damage, this, centre, world::HitType::Melee, {}, Random().InsideUnitSphere(),
                           world::DamageType::Default, &details);
    damagable->GetDamage(args);
    // Released after GetDamage, because args points to these details while the damage is dealt.
    details.Release();
    hit.push_back(damagable.Get());
    ++count;
  }
  return count;
}

Task<> FlyingSawZorbin::ShootTask() {
  if (!_blockTarget) co_return;
  for (int strike = 0; strike < kBlockStrikes; ++strike) {
    // Strikes fall at 0, 0.25 and 0.5 s, but a swing lasts 1.5 s, so the later two calls return at
    // once and one animation covers all three.
    _circularSawAnimator->Attack();
    AttackHandle(kBlockStrike);
    co_await Delay(0.25f);
  }
  // Cleared after the third strike whether or not the thing gave way.
  _blockTarget = nullptr;
}

}  // namespace cast
