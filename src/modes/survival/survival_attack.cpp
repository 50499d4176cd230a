/*
 * Drives the survival hero's attacks along two paths. A timed loop refreshes the targets and the
 * charge display at each step, and at the end of a cycle may start the hammer attack and fires the
 * gun. Melee events, arriving separately, start the hammer's shock wave and the swing sound. The
 * sorted CurrentTargetsList joins the parts: the loop writes it, and the gun and both hands'
 * aiming read it. Its entries can die or vanish between refreshes, so readers test each one.
 */
#include "modes/survival/survival_attack.h"

#include <algorithm>
#include <array>
#include <limits>

#include "characters/monster/monster_attack.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/tasks/task.h"
#include "engine/tween/object_tween.h"
#include "frame/audio/audio_service.h"
#include "frame/prefs/hashes.h"
#include "frame/utils/scene_queries.h"
#include "modes/survival/survival_boosts.h"
#include "modes/survival/survival_charge.h"
#include "modes/survival/survival_crowd.h"
#include "modes/survival/survival_enemy.h"
#include "modes/survival/survival_hero.h"
#include "modes/survival/survival_ik.h"
#include "modes/survival/survival_pause.h"
#include "modes/survival/survival_projectiles.h"
#include "modes/survival/survival_repository.h"
#include "world/damage/stun.h"

namespace modes::survival {

namespace {
constexpr float kFireVolume = 0.6f;
constexpr float kSwushVolume = 1.8f;
// Sort distances at or past this are enemies behind the hero.
constexpr float kBehind = 100000;
constexpr float kTurnSeconds = 0.5f;
// The wave's first reach, and how its particles are stretched: 40 at the first level, 16 more a level.
constexpr float kWaveTrueSize = 0.26666668f;
constexpr float kWaveStretch = 40;
constexpr float kWaveStretchPerLevel = 16;
constexpr float kHammerGrowth = 0.06f;
constexpr float kHammerPulseSeconds = 0.025f;
constexpr float kStunGrowth = 0.1f;
constexpr float kStunPulseSeconds = 0.15f;
constexpr float kStunVolume = 1;
// Each frame the aiming goals go this share of the way.
constexpr float kAimShare = 0.3f;
// The head follows more slowly than the hands: after ten frames about 35% of the gap is left,
// against about 3% at a share of 0.3. The shares are per frame, so the pace depends on the frame
// rate.
constexpr float kHeadShare = 0.1f;
}  // namespace

Vec3 DirectionTo(Vec3 from, Vec3 to) { return Normalized(to - from); }

// Levels up to 2 fire one shot, 3 and 4 fire two, and 5 and above fire three.
int VolleySize(int level) { return 1 + (level > 2 ? 1 : 0) + (level > 4 ? 1 : 0); }

// Level 3, pulse 2 and growth 0.06 give 0.053 + (0.267 + 0.12) * 2 + 1, about 1.83. At level 1 the
// growth drops out, so the hammer and the stun reach equally far, about 1.27 on the first pulse.
float WaveRadius(int level, int pulse, float growth) {
  const float l = static_cast<float>(level - 1);
  return kWaveTrueSize * (l * 0.1f) + ((kWaveTrueSize + l * growth) * static_cast<float>(pulse) + 1);
}

std::vector<Ref<SurvivalEnemy>> TargetsInFront(std::span<const Ref<SurvivalEnemy>> enemies, Vec3 position,
                                               Vec3 forward) {
  std::vector<Ref<SurvivalEnemy>> targets;
  for (const Ref<SurvivalEnemy>& enemy : enemies) {
    if (!enemy) continue;
    const Vec3 at = enemy->Self().Position();
    // Set before the test, so that an enemy now behind the hero does not keep a distance from an
    // earlier call.
    enemy->DistToPlayer = std::numeric_limits<float>::infinity();
    // An enemy exactly to the side gives 0 and still counts as in front.
    if (Dot(DirectionTo(position, at), forward) < 0) continue;
    const Vec3 offset = at - position;
    enemy->DistToPlayer = Dot(offset, offset);
    // The distance is squared, so this limit lies about 316 units away.
    if (enemy->DistToPlayer < kBehind) targets.push_back(enemy);
  }
  // Nearest first; enemies equally far keep the order they were given in, so the aim does not flip
  // between them.
  std::ranges::stable_sort(targets, {}, [](const Ref<SurvivalEnemy>& enemy) { return enemy->DistToPlayer; });
  return targets;
}

void SurvivalPlayerAttack::Start() {
  Run(AttackLoop());
  Scope.MeleeEventHandler().MeleeEvent().Subscribe(*this,
                                                   [this](const cast::MeleeEventObject& event) { OnAttack(event); });
}

// The levels and the speed are copies, so this must run again after a boost changes. The plasma
// boost supplies both the volley's level and the attack speed.
void SurvivalPlayerAttack::Upgrade() {
  PlasmaLevel = BoostLevel("plasmaBoost");
  HummerLevel = BoostLevel("hummerBoost");
  AttackSpeed = Boost("plasmaBoost");
}

// A delay of 1000 ms at speed 2 makes a 500 ms cycle, shared evenly among the steps and cut to
// whole milliseconds. AttackSpeed must not be zero.
int SurvivalPlayerAttack::StepMs() const {
  return static_cast<int>(static_cast<float>(Scope.AttackDelay()) / AttackSpeed / kCycleSteps);
}

Task<> SurvivalPlayerAttack::AttackLoop() {
  for (;;) {
    for (int i = 0; i < kCycleSteps; ++i) {
      // The step's length is worked out anew each time, so an upgrade changes the pace within the
      // current cycle.
      co_await Delay(static_cast<float>(StepMs()) / 1000);
      // A pause holds the loop at this step, so neither the targets nor the charge move on, and
      // the Attack flag is cleared on each paused frame.
      while (Scope.PauseService().PauseStatus()) {
        co_await NextFrame();
        Scope.HeroAnimator().SetBool(frame::AHash::Attack, false);
      }
      FindTarget();
      // Runs from 0 to one step short of 1, then starts over with the next cycle.
      _chargePercent = static_cast<float>(i) / kCycleSteps;
      Scope.ChargeController().SetPercent(_chargePercent);
    }
    // While an attack state is active the cycle ends without a shot, and the hammer's countdown
    // does not move either.
    if (!Scope.InAttackState()) CycleEnd();
  }
}

void SurvivalPlayerAttack::CycleEnd() {
  // HummerDelay counts finished cycles, not time. Set to kSpecialEvery and lowered in the same
  // call, it reaches 0 for the call kSpecialEvery cycles later. With no enemy in reach it keeps
  // falling, so the hammer is used in the first cycle that finds one.
  if (HummerLevel >= 1 && HummerDelay <= 0) {
    if (const Ref<SurvivalEnemy> enemy = SpecialTarget()) {
      TurnToward(*enemy);
      // This enters the attack state but deals no damage itself; the shock wave waits for the
      // "Hammer" melee event.
      EnterAttack();
      HummerDelay = kSpecialEvery;
      ++_tally.Specials;
    }
  }
  --HummerDelay;
  if (const Ref<SurvivalWeapon> weapon = Scope.Weapon()) GunAttack(*weapon);
}

Ref<SurvivalEnemy> SurvivalPlayerAttack::SpecialTarget() const {
  // Room for one result is enough: any enemy in reach will do, and it need not be the nearest.
  std::array<Ref<SurvivalEnemy>, 1> found;
  return Scope.PhysicService().SphereCast(Scope.Self().Position(), kSpecialReach, found) > 0 ? found[0]
                                                                                             : Ref<SurvivalEnemy>();
}

void SurvivalPlayerAttack::TurnToward(const SurvivalEnemy& enemy) {
  SceneObject& model = Scope.BodyModel();
  const Vec3 offset = enemy.Self().Position() - model.Position();
  // Height is left out, so the model does not tilt toward an enemy above or below it.
  const Vec3 flat{offset.x, 0, offset.z};
  // An enemy straight overhead or underfoot gives no heading, so the model keeps its own.
  if (LengthSquared(flat) <= kEpsilon) return;
  const Quat turned = Normalized(FromToRotation(model.Forward(), flat) * model.Rotation());
  RotateTo(model, turned, kTurnSeconds);
}

void SurvivalPlayerAttack::EnterAttack() {
  if (AbstractSurvivalState* state = Scope.StateMachine().CurrentState()) state->Attack();
}

void SurvivalPlayerAttack::OnAttack(const cast::MeleeEventObject& event) {
  // Both handlers get each key and ignore the ones that are not theirs; the match is exact,
  // including case.
  HammerAttack(event.Info.EventKey);
  Swush(event.Info.EventKey);
}

void SurvivalPlayerAttack::Swush(const std::string& attackText) {
  if (attackText != "Swush") return;
  Scope.AudioService().PlayOneShot(Scope.AttackClip(), Scope.Self().Position(), kSwushVolume);
}

void SurvivalPlayerAttack::HammerAttack(const std::string& attackText) {
  if (attackText != "Hammer") return;
  Run(ShockWave());
}

Task<> SurvivalPlayerAttack::ShockWave() {
  const Ref<ParticleSystem> particles = Scope.HummerParticleSystem();
  if (!particles) co_return;
  ++_tally.Hammers;
  // Copied once, so an upgrade in mid-wave changes neither the reach nor the stretch. Level 3
  // stretches the particles to 40 + 16 * 2 = 72.
  const int level = HummerLevel;
  const float stretch = kWaveStretch + kWaveStretchPerLevel * static_cast<float>(level - 1);
  particles->SetStartSizeXMultiplier(stretch);
  particles->SetStartSizeYMultiplier(stretch);
  particles->Play();
  Scope.CameraRigImpulse(Random().InsideUnitSphere());
  // One pulse handles at most 50 enemies. The buffer is reused, so only the first count entries
  // belong to the current pulse.
  std::array<Ref<SurvivalEnemy>, 50> found;
  for (int pulse = 1; pulse <= kWavePulses; ++pulse) {
    co_await Delay(kHammerPulseSeconds);
    // The particle system may have been destroyed during the delay, and the wave is centred on it.
    if (!particles) co_return;
    _tally.WaveRadius = WaveRadius(level, pulse, kHammerGrowth);
    const int count = Scope.PhysicService().SphereCast(particles->Self().Position(), _tally.WaveRadius, found);
    for (int k = 0; k < count; ++k) {
      const Ref<SurvivalEnemy> enemy = found[k];
      if (!enemy) continue;
      // Damage is dealt per pulse, so an enemy near the centre is struck again by each pulse that
      // reaches it.
      world::DamageArgs args(kHammerDamage, this, enemy->Self().Position(), world::HitType::Laser);
      enemy->Health().GetDamage(args);
    }
  }
}

// The systems and the clip are taken by value because the coroutine outlives the call and the
// caller's own list may be gone by the next pulse.
Task<> SurvivalPlayerAttack::StunWave(std::vector<Ref<ParticleSystem>> systems, Asset<SoundClip> clip, float power,
                                      int level, world::StunType type) {
  ++_tally.Stuns;
  for (const Ref<ParticleSystem>& system : systems) {
    if (system) system->Play();
  }
  // Held as a Ref so that the clean-up below can tell whether the audio service still exists
  // before giving the source back.
  const Ref<frame::IAudioService> audio = &Scope.AudioService();
  const Ref<AudioSource> source = clip ? audio->Play(clip, Scope.Self().Position(), kStunVolume) : nullptr;
  // Let go however the wave ends, also when the hero or the scene goes first.
  const Finally done([&] {
    if (source && audio) audio->Release(source);
    for (const Ref<ParticleSystem>& system : systems) {
      if (system) system->Stop();
    }
  });
  std::array<Ref<SurvivalEnemy>, 50> found;
  for (int pulse = 1; pulse <= kWavePulses; ++pulse) {
    co_await Delay(kStunPulseSeconds);
    // Looked up again at each pulse, so the wave moves with the hero, and falls back to the hero's
    // own position when there is no hammer effect.
    const Ref<ParticleSystem> centre = Scope.HummerParticleSystem();
    const Vec3 at = centre ? centre->Self().Position() : Scope.Self().Position();
    _tally.WaveRadius = WaveRadius(level, pulse, kStunGrowth);
    const int count = Scope.PhysicService().SphereCast(at, _tally.WaveRadius, found);
    for (int k = 0; k < count; ++k) {
      if (const Ref<SurvivalEnemy> enemy = found[k]) enemy->Stun(power, type);
    }
  }
}

float SurvivalPlayerAttack::Boost(const char* name) const { return Scope.BoostService().GetBoost(name); }

int SurvivalPlayerAttack::BoostLevel(const char* name) const { return Scope.BoostService().GetBoostLevel(name); }

void SurvivalPlayerAttack::FindTarget() {
  const Ref<ISurvivalRepository> repository = Scope.Repository();
  // With no enemies the previous list is kept, not cleared, which is why the aiming checks for
  // null and dead targets.
  if (!repository || repository->Enemies().empty()) return;
  const SceneObject& model = Scope.BodyModel();
  CurrentTargetsList = TargetsInFront(repository->Enemies(), model.Position(), model.Forward());
}

void SurvivalPlayerAttack::GunAttack(SurvivalWeapon& weapon) { BatchGunAttack(weapon, 0, VolleySize(PlasmaLevel), 0); }

void SurvivalPlayerAttack::BatchGunAttack(SurvivalWeapon& weapon, int start, int count, int maxTargets) {
  const int n = static_cast<int>(CurrentTargetsList.size());
  if (n <= 0 || n < start) return;
  const Vec3 muzzle = weapon.Muzzel ? weapon.Muzzel->Position() : weapon.Self().Position();
  const bool main = &weapon == Scope.Weapon().Get();
  int volley = 0;
  // Each shot takes the next nearest target, so a volley of 3 with 2 targets fires 2 projectiles.
  // A start above 0 passes over the nearest ones.
  for (int k = start; k < std::min(start + count, static_cast<int>(CurrentTargetsList.size())); ++k) {
    // A target picked before its death may since have gone back to its pool.
    const Ref<SurvivalEnemy> target = CurrentTargetsList[k];
    if (!target) continue;
    Scope.ProjectileFactory().CreateProjectile(weapon.Projectile, *target, target->Self(), muzzle, Quat(), maxTargets);
    ++(main ? _tally.Shots : _tally.SecondShots);
    if (!main && k == 0 && CurrentTargetsList.size() >= 2) ++_tally.SecondAtNearest;
    ++volley;
  }
  if (main) _tally.WidestVolley = std::max(_tally.WidestVolley, volley);
  if (weapon.MuzzelEffect) weapon.MuzzelEffect->Play();
  Scope.AudioService().PlayOneShot(Scope.FireAudioClip(), Scope.Self().Position(), kFireVolume);
}

void SurvivalPlayerAttack::LateTick() { AimHeadAndHand(); }

void SurvivalPlayerAttack::AimHeadAndHand() {
  SimpleIK& ik = Scope.SimpleIk();
  const Ref<SurvivalEnemy> target = CurrentTargetsList.empty() ? Ref<SurvivalEnemy>() : CurrentTargetsList.front();
  // With nothing to aim at, the head and hand ease back to their holsters instead of snapping.
  if (!target || target->IsDead()) {
    frame::TransformLerp(*ik.HeadTarget, *ik.HeadHolster, kAimShare);
    frame::TransformLerp(*ik.HandTarget, *ik.HandHolster, kAimShare);
    return;
  }
  ik.HeadTarget->SetPosition(Lerp(ik.HeadTarget->Position(), target->Self().Position() + kUp, kHeadShare));
  AimHand(*ik.HandTarget, *target, ik.HandAside());
}

void SurvivalPlayerAttack::AimSecondHand(int secondHandLevel) {
  SimpleIK& ik = Scope.SimpleIk();
  if (!ik.SecondHandTarget) return;
  const size_t count = CurrentTargetsList.size();
  // The second hand takes the second nearest target, so the two hands split their aim, and shares
  // the only one when there is just one. Level 0 keeps it holstered.
  const Ref<SurvivalEnemy> target =
      count == 0 || secondHandLevel == 0 ? Ref<SurvivalEnemy>() : CurrentTargetsList[count > 1 ? 1 : 0];
  if (!target || target->IsDead()) {
    frame::TransformLerp(*ik.SecondHandTarget, *ik.SecondHandHolster, kAimShare);
    return;
  }
  AimHand(*ik.SecondHandTarget, *target, ik.SecondHandAside());
}

void SurvivalPlayerAttack::AimHand(SceneObject& hand, const SurvivalEnemy& target, float aside) {
  const SceneObject& body = Scope.BodyModel();
  const Vec3 at = target.Self().Position();
  // The goal lies one unit from the body toward the target, then lifted and shifted sideways. With
  // the body at the origin facing a target at (0, 0, 10), a lift of 1.2 and an aside of 0.3 give
  // (0.3, 1.2, 1).
  const Vec3 goal =
      body.Position() + DirectionTo(body.Position(), at) + Scope.SimpleIk().HandLift() * kUp + aside * body.Right();
  hand.SetPosition(Lerp(hand.Position(), goal, kAimShare));
  // The hand's -right axis points at the target.
  const Quat aim = FromToRotation(hand.Right(), body.Position() + kUp - at);
  // The aim is a turn relative to the hand's present rotation, so it is applied on top of it
  // before blending; normalizing keeps rounding from building up over the frames.
  hand.SetRotation(Normalized(Slerp(hand.Rotation(), aim * hand.Rotation(), kAimShare)));
}

}  // namespace modes::survival
