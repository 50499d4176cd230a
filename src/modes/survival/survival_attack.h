#pragma once

// The hero's gun fires by itself. Time runs in attack cycles of fifteen steps; every step picks the targets again
// (the enemies in front of the hero's model, nearest first) and every cycle ends in a volley of the hero's shots at
// the nearest of them. With no enemy in front a cycle ends without a shot, a flash or a sound. A pause holds the
// cycle at the step it is on.
//
// It lives in the hero's own scope and stops with it.

#include <span>
#include <vector>

#include "engine/container/scope.h"
#include "engine/math/math.h"
#include "engine/tasks/task.h"

namespace modes::survival {

using namespace engine;

class SurvivalEnemy;
class SurvivalPlayerScope;
class SurvivalWeapon;

// How many shots a volley of the given plasma level fires: one, two from level 3, three from level 5.
int VolleySize(int plasmaLevel);
// The enemies in front of a model at `position` facing `forward` (those exactly beside it count as in front),
// nearest first; equal distances keep the given order. Writes each enemy's DistToPlayer, +infinity behind.
std::vector<Ref<SurvivalEnemy>> TargetsInFront(std::span<const Ref<SurvivalEnemy>> enemies, Vec3 position,
                                               Vec3 forward);

class SurvivalPlayerAttack : public Service {
 public:
  static constexpr int kCycleSteps = 15;

  explicit SurvivalPlayerAttack(SurvivalPlayerScope& scope) : Scope(scope) {}

  void Start() override;
  // Reads the upgrades: none are sold yet, so the gun fires at its base speed, one shot a volley.
  virtual void Upgrade();

  // The milliseconds of one step of the cycle, truncated, at the hero's attack delay and this speed.
  int StepMs() const;
  const std::vector<Ref<SurvivalEnemy>>& CurrentTargets() const { return _currentTargets; }
  float ChargePercent() const { return _chargePercent; }

 protected:
  virtual Task<> AttackLoop();
  void FindTarget();
  void GunAttack(SurvivalWeapon& weapon);
  // One shot at each target from index `start`, at most `count`.
  void BatchGunAttack(SurvivalWeapon& weapon, int start, int count, int maxTargets);

  SurvivalPlayerScope& Scope;
  std::vector<Ref<SurvivalEnemy>> _currentTargets;
  int _plasmaLevel = 0;
  int HummerLevel = 0;
  float AttackSpeed = 1;
  // How far the charge bar over the hero is filled: the step of the cycle, from 0 to 14/15.
  float _chargePercent = 0;
};

}  // namespace modes::survival
