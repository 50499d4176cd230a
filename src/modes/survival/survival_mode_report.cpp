/*
 * Takes a snapshot of the run for tools: asks the services and controllers for their state and
 * packs it into one report of named numbers. Mode gathers the counts that need a walk over a list
 * first, with Measure and AimRest doing the geometry, then fills the report in one go and appends
 * the upgrades' levels. A run without a hero is allowed for: figures read from the hero fall back
 * to defaults, and distances are taken from the world's origin instead.
 */
#include "modes/survival/survival_mode_report.h"

#include "engine/ui/button.h"
#include "meta/kit/boost_card.h"
#include "modes/survival/survival_attack.h"
#include "modes/survival/survival_boosts.h"
#include "modes/survival/survival_crowd.h"
#include "modes/survival/survival_crystals.h"
#include "modes/survival/survival_drops.h"
#include "modes/survival/survival_endless.h"
#include "modes/survival/survival_enemy.h"
#include "modes/survival/survival_hero.h"
#include "modes/survival/survival_ik.h"
#include "modes/survival/survival_level.h"
#include "modes/survival/survival_pause.h"
#include "modes/survival/survival_prefs_controller.h"
#include "modes/survival/survival_projectiles.h"
#include "modes/survival/survival_repository.h"
#include "modes/survival/survival_services.h"
#include "modes/survival/survival_spawner.h"
#include "modes/survival/survival_timer.h"
#include "world/hud/hp_bar_controller.h"
#include "world/hud/hp_bar_element.h"

namespace modes::survival {

frame::HeroReport SurvivalModeReport::Hero() const { return frame::ReportHero(_playerSpawnService.Player()); }

namespace {
// What the crowd looks like: where its middle is, how far its farthest one strayed from the hero, the worst overlap
// of two enemies, and how many stand still.
struct Crowd {
  Vec3 Middle{};
  float Farthest = 0;
  // Starts at 0 and only grows, so a crowd in which nobody touches reports 0, not a negative gap.
  float Overlap = 0;
  int Standing = 0;
};

// Compares each enemy with all the others, so the cost grows with the square of the crowd. Each
// pair is met twice, which does not change a maximum.
Crowd Measure(const std::vector<Ref<SurvivalEnemy>>& enemies, Vec3 hero) {
  Crowd crowd;
  int counted = 0;
  for (const Ref<SurvivalEnemy>& enemy : enemies) {
    // An empty reference is left out of the middle as well, which is why the live ones are counted
    // apart from the list's size.
    if (!enemy) continue;
    const Vec3 at = enemy->Self().Position();
    crowd.Middle += at;
    ++counted;
    crowd.Farthest = std::max(crowd.Farthest, FastDistance(at, hero));
    if (!enemy->IsMoving()) ++crowd.Standing;
    for (const Ref<SurvivalEnemy>& other : enemies) {
      // Measured against itself, an enemy would overlap by twice its radius.
      if (!other || other == enemy) continue;
      const Vec3 to = other->Self().Position();
      const float apart = Length(Vec2(at.x - to.x, at.z - to.z));
      // Height is ignored: only x and z count. Two enemies of radius 0.5 whose centres are 0.8
      // apart overlap by 0.5 + 0.5 - 0.8 = 0.2.
      crowd.Overlap = std::max(crowd.Overlap, enemy->Radius() + other->Radius() - apart);
    }
  }
  // With nobody counted the middle stays at zero instead of being divided by zero.
  if (counted > 0) crowd.Middle /= static_cast<float>(counted);
  return crowd;
}

// How far the aiming goals stand from where they rest, together: 0 once they have drifted home.
float AimRest(const SurvivalPlayerScope& hero) {
  const SimpleIK& ik = hero.SimpleIk();
  float apart = Distance(ik.HeadTarget->Position(), ik.HeadHolster->Position()) +
                Distance(ik.HandTarget->Position(), ik.HandHolster->Position());
  // Testing the goal alone is enough, as SimpleIK::Describe refuses a goal without its holster.
  if (ik.SecondHandTarget) apart += Distance(ik.SecondHandTarget->Position(), ik.SecondHandHolster->Position());
  return apart;
}
}  // namespace

frame::ModeReport SurvivalModeReport::Mode() const {
  // May be empty, so each use below tests it first.
  const Ref<SurvivalPlayerScope> hero = _playerSpawnService.Player();
  const Vec3 moved = _arena.Moved();
  const Crowd crowd = Measure(_repository.Enemies(), hero ? hero->Self().Position() : Vec3());
  float shotStep = 0;
  int shots = 0;
  int drops = 0;
  int flyingDrops = 0;
  const Vec3 heroAt = hero ? hero->Self().Position() : Vec3();
  // The nearest crystal on the floor, as an offset from the hero.
  Vec3 nearestDrop{};
  for (const Ref<SceneObject>& other : _repository.OtherObjects()) {
    if (!other) continue;
    if (const Ref<SurvivalProjectile> flying = other->Get<SurvivalProjectile>()) {
      // A sum over all the shots, reported next to their number; divide by `shots` for the mean
      // step.
      shotStep += flying->LastStep();
      ++shots;
    } else if (const Ref<SurvivalDrop> drop = other->Get<SurvivalDrop>()) {
      if (drop->OnFloor()) {
        const Vec3 offset = drop->Self().Position() - heroAt;
        // The first crystal on the floor is taken whatever its distance, since the zero offset it
        // replaces would beat any other. After that only a nearer one wins: an offset of (3, 4) is
        // 5 away and gives way to (1, 0). This relies on `drops` being raised after the test. With
        // no crystal the offset stays zero, so read `drops` before trusting it.
        if (drops == 0 || Length(Vec2(offset.x, offset.z)) < Length(Vec2(nearestDrop.x, nearestDrop.z))) {
          nearestDrop = offset;
        }
        ++drops;
      }
      // Counted apart from the floor: a crystal that is neither lying nor flying is in neither
      // figure.
      if (drop->Flying()) ++flyingDrops;
    }
  }
  const AttackTally tally = hero ? hero->Attack().Tally() : AttackTally();
  int heroBars = 0;
  for (const Ref<world::HpBarElement>& bar : _hpBars.Bars()) {
    // Bars are matched by the hero's scene object, and those already marked for removal are left
    // out, so a count above 1 means the hero has more than one live bar.
    if (bar && hero && bar->Target() == &hero->Self() && !bar->Remove) ++heroBars;
  }
  int offered = 0;
  int free = 0;
  for (const Ref<meta::BoostCard>& card : _panel.ActiveCards()) {
    if (!card) continue;
    ++offered;
    // A card is free while its free button is switched on.
    if (card->FreeButton->Self().IsActiveSelf()) ++free;
  }
  // The run counts as won once the timer is below zero: at 0 it is still going, at -1 it is won.
  // Yes-or-no figures are written as 1 or 0 because the list holds numbers. The members are named
  // in the order ModeReport declares them, which C++ demands of such an initializer.
  frame::ModeReport report{
      .Name = std::string(kModeName),
      .Event = _prefsController.CurrentEvent(),
      .Stage = _prefsController.CompletedEventCount(),
      .Level = 0,
      .Paused = _pauseService.PauseStatus(),
      .Won = _timerService.CurrentTimer() < 0,
      .Lost = hero && hero->Health().IsDead(),
      .Figures = {{"timer", _timerService.CurrentTimer()},
                  {"enemies", static_cast<double>(_repository.Enemies().size())},
                  {"shots", shots},
                  {"shotStep", shotStep},
                  {"queued", _spawner.Queued()},
                  {"strays", _spawner.Strays()},
                  {"kills", _spawner.Kills()},
                  {"farthest", crowd.Farthest},
                  {"overlap", crowd.Overlap},
                  {"standing", crowd.Standing},
                  {"crowdStep", _control.LastStep()},
                  {"crowdX", crowd.Middle.x},
                  {"crowdZ", crowd.Middle.z},
                  {"heroBars", heroBars},
                  {"dancing", hero && hero->IsDancing() ? 1 : 0},
                  {"tileX", moved.x},
                  {"tileZ", moved.z},
                  {"targets", hero ? static_cast<double>(hero->Attack().CurrentTargets().size()) : 0},
                  {"charge", hero ? hero->Attack().ChargePercent() : 0},
                  {"aimRest", hero ? AimRest(*hero) : 0},
                  {"specials", tally.Specials},
                  {"hammers", tally.Hammers},
                  {"stuns", tally.Stuns},
                  {"heroShots", tally.Shots},
                  {"secondShots", tally.SecondShots},
                  {"secondAtNearest", tally.SecondAtNearest},
                  {"widestVolley", tally.WidestVolley},
                  {"blades", tally.Blades},
                  {"bladeHits", tally.BladeHits},
                  {"widestBladeHit", tally.WidestBladeHit},
                  {"bladesBack", tally.BladesBack},
                  {"waveRadius", tally.WaveRadius},
                  {"crystals", _crystals.CrystalsCount().Value()},
                  {"target", _crystals.TargetCount().Value()},
                  {"counter", _counter.Hidden() ? 0 : 1},
                  {"drops", drops},
                  {"pickups", flyingDrops},
                  {"crystalX", nearestDrop.x},
                  {"crystalZ", nearestDrop.z},
                  {"panel", _panel.IsOpen() ? 1 : 0},
                  {"cards", offered},
                  {"freeCards", free}}};
  // Each upgrade's level, by its key.
  for (const auto& boost : _boosts.RuntimeBoosts()) {
    // Appended, not merged: a key equal to one of the fixed names above, such as "kills", would
    // give the report two entries of that name. Among themselves a hero's keys are distinct, as
    // SurvivalPlayerData checks.
    report.Figures.emplace_back(boost->Boost().PrefKey, boost->GetBoostLevel());
  }
  return report;
}

}  // namespace modes::survival
