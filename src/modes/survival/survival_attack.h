#pragma once

// The hero fights by itself. Time runs in attack cycles of fifteen steps; every step picks the targets again (the
// enemies in front of the hero's model, nearest first) and moves the charge bar over the hero, and every cycle ends
// in a volley of the hero's shots at the nearest of them. With no enemy in front a cycle ends without a shot, a flash
// or a sound. A pause holds the cycle at the step it is on.
//
// From the hammer's first level, every sixth cycle end that finds an enemy within 8 turns the hero to it and plays its
// swing: the clip's "Hammer" moment sends out a shock wave that grows in fifteen pulses, each taking 500 from every
// enemy inside, and its "Swush" moment is the swing's sound. While the swing plays, cycle ends pass without a volley.
//
// Every late tick the head and the gun hand aim at the nearest target, and with none they drift back to rest.
//
// It lives in the hero's own scope and stops with it. The titans' attacks derive from it and change the cycle's end,
// the swing's moments, the upgrades read and the aiming of a second hand.

#include <span>
#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "engine/content/asset.h"
#include "engine/math/math.h"
#include "engine/tasks/task.h"

namespace cast {
struct MeleeEventObject;
}

namespace engine {
class ParticleSystem;
class SoundClip;
}  // namespace engine

namespace world {
enum class StunType;
}

namespace modes::survival {

using namespace engine;

class SurvivalEnemy;
class SurvivalPlayerScope;
class SurvivalWeapon;

// How many shots a volley of the given level fires: one, two from level 3, three from level 5.
int VolleySize(int level);
// The enemies in front of a model at `position` facing `forward` (those exactly beside it count as in front),
// nearest first; equal distances keep the given order. Writes each enemy's DistToPlayer, +infinity behind.
std::vector<Ref<SurvivalEnemy>> TargetsInFront(std::span<const Ref<SurvivalEnemy>> enemies, Vec3 position,
                                               Vec3 forward);
// The reach of a growing wave's pulse (1 to 15) at a level of at least 1, growing by `growth` a level.
float WaveRadius(int level, int pulse, float growth);
// The unit vector from `from` to `to`; zero when they are no farther apart than the engine's epsilon.
Vec3 DirectionTo(Vec3 from, Vec3 to);

// What a hero's attack has done since the run began, for the run's report.
struct AttackTally {
  // Specials begun: the hammer's swing, a titan's stun or back weapon.
  int Specials = 0;
  // Shock waves and stun waves sent out.
  int Hammers = 0;
  int Stuns = 0;
  // Shots of the main gun and of a titan's second gun.
  int Shots = 0;
  int SecondShots = 0;
  // Second-gun shots at the nearest target while a farther one was listed for it.
  int SecondAtNearest = 0;
  // The most shots one volley of the main gun has fired.
  int WidestVolley = 0;
  // Blades thrown, and enemies they hit.
  int Blades = 0;
  int BladeHits = 0;
  // The most enemies one blade's landing hit, and blades back in their sheaths.
  int WidestBladeHit = 0;
  int BladesBack = 0;
  // The reach of the last pulse of the last wave.
  float WaveRadius = 0;
};

class SurvivalPlayerAttack : public Service {
 public:
  static constexpr int kCycleSteps = 15;
  // Cycle ends from one special to the chance of the next.
  static constexpr int kSpecialEvery = 6;
  // How near an enemy must be for a special.
  static constexpr float kSpecialReach = 8;
  static constexpr int kWavePulses = 15;
  static constexpr float kHammerDamage = 500;

  explicit SurvivalPlayerAttack(SurvivalPlayerScope& scope) : Scope(scope) {}

  void Start() override;
  void LateTick() override;
  // Reads the upgrades: the hammer's level, and the plasma's attack speed and shots a volley.
  virtual void Upgrade();

  // The milliseconds of one step of the cycle, truncated, at the hero's attack delay and this speed.
  int StepMs() const;
  const std::vector<Ref<SurvivalEnemy>>& CurrentTargets() const { return CurrentTargetsList; }
  float ChargePercent() const { return _chargePercent; }
  int HummerLevelNow() const { return HummerLevel; }
  float AttackSpeedNow() const { return AttackSpeed; }
  const AttackTally& Tally() const { return _tally; }
  // A thrown blade tells how many it hit.
  void TallyBladeHits(int hits) {
    _tally.BladeHits += hits;
    _tally.WidestBladeHit = std::max(_tally.WidestBladeHit, hits);
  }
  void TallyBladeBack() { ++_tally.BladesBack; }

 protected:
  virtual Task<> AttackLoop();
  // What a cycle's end does outside the special: the hammer's chance, then the volley.
  virtual void CycleEnd();
  virtual void OnAttack(const cast::MeleeEventObject& event);
  // Aims the head and the gun hand.
  void AimHeadAndHand();
  // Moves a hand's goal a share of the way to reach toward `target`, `aside` to the model's right.
  void AimHand(SceneObject& hand, const SurvivalEnemy& target, float aside);
  // Aims a titan's second hand at the second target (the first when there is one), or rests it at level 0.
  void AimSecondHand(int secondHandLevel);
  // The stun wave: the systems play, the clip sounds, and fifteen pulses 150 ms apart stun every enemy inside for
  // `power` seconds; then the sound is let go and the systems stop.
  Task<> StunWave(std::vector<Ref<ParticleSystem>> systems, Asset<SoundClip> clip, float power, int level,
                  world::StunType type);
  // An upgrade of the current event: its factor (1 when it is not sold) and its level (0).
  float Boost(const char* name) const;
  int BoostLevel(const char* name) const;
  // The shock wave, for the text "Hammer" only.
  void HammerAttack(const std::string& attackText);
  // One of the hero's swing sounds, for the text "Swush" only.
  void Swush(const std::string& attackText);
  void FindTarget();
  void GunAttack(SurvivalWeapon& weapon);
  // One shot at each target from index `start`, at most `count`.
  void BatchGunAttack(SurvivalWeapon& weapon, int start, int count, int maxTargets);
  // The first listed enemy within the special's reach of the hero, or none.
  Ref<SurvivalEnemy> SpecialTarget() const;
  // Turns the model to face `enemy` on the ground over half a second.
  void TurnToward(const SurvivalEnemy& enemy);
  // The hero's current state's attack: the special's state from idle or walking.
  void EnterAttack();

  SurvivalPlayerScope& Scope;
  std::vector<Ref<SurvivalEnemy>> CurrentTargetsList;
  int HummerLevel = 0;
  float AttackSpeed = 1;
  int HummerDelay = 0;
  int PlasmaLevel = 0;
  AttackTally _tally;

 private:
  Task<> ShockWave();

  // How far the charge bar over the hero is filled: the step of the cycle, from 0 to 14/15.
  float _chargePercent = 0;
};

}  // namespace modes::survival
