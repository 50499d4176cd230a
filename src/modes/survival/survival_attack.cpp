#include "modes/survival/survival_attack.h"

#include <algorithm>
#include <limits>

#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/tasks/task.h"
#include "frame/audio/audio_service.h"
#include "frame/prefs/hashes.h"
#include "modes/survival/survival_charge.h"
#include "modes/survival/survival_enemy.h"
#include "modes/survival/survival_hero.h"
#include "modes/survival/survival_pause.h"
#include "modes/survival/survival_projectiles.h"
#include "modes/survival/survival_repository.h"

namespace modes::survival {

namespace {
constexpr float kFireVolume = 0.6f;
// Below this an offset has no direction.
constexpr float kNoDistance = 0.00001f;
// Sort distances at or past this are enemies behind the hero.
constexpr float kBehind = 100000;

Vec3 DirectionTo(Vec3 from, Vec3 to) {
  const Vec3 offset = to - from;
  const float length = Length(offset);
  return length <= kNoDistance ? Vec3() : offset / length;
}
}  // namespace

int VolleySize(int plasmaLevel) { return 1 + (plasmaLevel > 2 ? 1 : 0) + (plasmaLevel > 4 ? 1 : 0); }

std::vector<Ref<SurvivalEnemy>> TargetsInFront(std::span<const Ref<SurvivalEnemy>> enemies, Vec3 position,
                                               Vec3 forward) {
  std::vector<Ref<SurvivalEnemy>> targets;
  for (const Ref<SurvivalEnemy>& enemy : enemies) {
    if (!enemy) continue;
    const Vec3 at = enemy->Self().Position();
    enemy->DistToPlayer = std::numeric_limits<float>::infinity();
    if (Dot(DirectionTo(position, at), forward) < 0) continue;
    const Vec3 offset = at - position;
    enemy->DistToPlayer = Dot(offset, offset);
    if (enemy->DistToPlayer < kBehind) targets.push_back(enemy);
  }
  std::ranges::stable_sort(targets, {}, [](const Ref<SurvivalEnemy>& enemy) { return enemy->DistToPlayer; });
  return targets;
}

void SurvivalPlayerAttack::Start() {
  Upgrade();
  Run(AttackLoop());
}

void SurvivalPlayerAttack::Upgrade() {
  _plasmaLevel = 0;
  HummerLevel = 0;
  AttackSpeed = 1;
}

int SurvivalPlayerAttack::StepMs() const {
  return static_cast<int>(static_cast<float>(Scope.AttackDelay()) / AttackSpeed / kCycleSteps);
}

Task<> SurvivalPlayerAttack::AttackLoop() {
  for (;;) {
    for (int i = 0; i < kCycleSteps; ++i) {
      co_await Delay(static_cast<float>(StepMs()) / 1000);
      while (Scope.PauseService().PauseStatus()) {
        co_await NextFrame();
        Scope.HeroAnimator().SetBool(frame::AHash::Attack, false);
      }
      FindTarget();
      _chargePercent = static_cast<float>(i) / kCycleSteps;
      Scope.ChargeController().SetPercent(_chargePercent);
    }
    if (const Ref<SurvivalWeapon> weapon = Scope.Weapon()) GunAttack(*weapon);
  }
}

void SurvivalPlayerAttack::FindTarget() {
  const Ref<ISurvivalRepository> repository = Scope.Repository();
  if (!repository || repository->Enemies().empty()) return;
  const SceneObject& model = Scope.BodyModel();
  _currentTargets = TargetsInFront(repository->Enemies(), model.Position(), model.Forward());
}

void SurvivalPlayerAttack::GunAttack(SurvivalWeapon& weapon) { BatchGunAttack(weapon, 0, VolleySize(_plasmaLevel), 0); }

void SurvivalPlayerAttack::BatchGunAttack(SurvivalWeapon& weapon, int start, int count, int maxTargets) {
  const int n = static_cast<int>(_currentTargets.size());
  if (n <= 0 || n < start) return;
  const Vec3 muzzle = weapon.Muzzel ? weapon.Muzzel->Position() : weapon.Self().Position();
  for (int k = start; k < std::min(start + count, static_cast<int>(_currentTargets.size())); ++k) {
    // A target picked before its death may since have gone back to its pool.
    const Ref<SurvivalEnemy> target = _currentTargets[k];
    if (!target) continue;
    Scope.ProjectileFactory().CreateProjectile(weapon.Projectile, *target, target->Self(), muzzle, Quat(), maxTargets);
  }
  if (weapon.MuzzelEffect) weapon.MuzzelEffect->Play();
  Scope.AudioService().PlayOneShot(Scope.FireAudioClip(), Scope.Self().Position(), kFireVolume);
}

}  // namespace modes::survival
