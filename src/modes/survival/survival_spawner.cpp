/*
 * Decides when and where enemies appear, through coroutines that run side by side. Start launches
 * the opening crowd, which starts the group rows at once but the stray watch and the replacements
 * only when the crowd is complete. Deaths and strays meet in one counter, _enemiesToSpawn, which
 * ReplacementLoop works off; groups add to the arena without touching it. The level must be made
 * before Start, since the crowd reads its size from it.
 */
#include "modes/survival/survival_spawner.h"

#include <algorithm>
#include <cmath>

#include "modes/survival/survival_enemy.h"
#include "modes/survival/survival_enemy_factory.h"
#include "modes/survival/survival_hero.h"
#include "modes/survival/survival_level.h"
#include "modes/survival/survival_pause.h"
#include "modes/survival/survival_repository.h"
#include "modes/survival/survival_services.h"
#include "modes/survival/survival_timer.h"

namespace modes::survival {

namespace {
// Seconds between two looks for strays, and frames a stray is left before it goes.
constexpr float kWatchPeriod = 0.25f;
constexpr int kStrayFrames = 10;
// A killed enemy keeps its place this long, so its death plays out where it fell.
constexpr int kDeathReleaseMs = 1000;
// How far round a marker an enemy may land.
constexpr float kScatter = 3;

float Seconds(int milliseconds) { return static_cast<float>(milliseconds) / 1000; }

// The countdown falls, so the row with the highest TimeDelay is due first; equal rows keep their
// order.
void SortByTimeDelay(std::vector<SurvivalEnemyData*>& rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SurvivalEnemyData* a, const SurvivalEnemyData* b) { return a->TimeDelay > b->TimeDelay; });
}
}  // namespace

int OpeningGap(int index) { return static_cast<int>(200 * std::sqrt((index + 10) * 0.25)) + 200; }

int ReplacementGap(int queued) { return std::max(0, 600 - 2 * queued); }

// Never less than the straight distance: 16 off on both x and z is 22.6 away but counts as 32, so
// that enemy is a stray.
float FastDistance(Vec3 a, Vec3 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z); }

void SurvivalEnemySpawner::Start() {
  Run(OpeningCrowd());
  _enemyFactory.OnEnemyDied().Subscribe(*this, [this](const Ref<SurvivalEnemy>& enemy) {
    if (enemy) OnEnemyDied(*enemy);
  });
}

void SurvivalEnemySpawner::OnEnemyDied(SurvivalEnemy& enemy) {
  _enemyFactory.Release(enemy, kDeathReleaseMs);
  enemy.OnDied();
  ++_kills;
  ++_enemiesToSpawn;
}

Wait SurvivalEnemySpawner::WhileRunPaused() {
  return Until([this] { return !_pauseService.PauseStatus(); });
}

Task<> SurvivalEnemySpawner::OpeningCrowd() {
  Run(GroupLoop());
  const int crowd = _levelService.CurrentLevel()->MaxActiveAgents();
  for (int i = 0; i < crowd; ++i) {
    co_await Delay(Seconds(OpeningGap(i)));
    co_await WhileRunPaused();
    SpawnSteady();
  }
  Run(FarAwayWatch());
  Run(ReplacementLoop());
}

Task<> SurvivalEnemySpawner::GroupLoop() {
  for (SurvivalEnemyData& row : _levelService.CurrentLevel()->EnemyDatas) {
    // Points into the level's own rows, whose TimeDelay the loop lowers, so EnemyDatas must not be
    // resized meanwhile.
    if (row.IsBunch) _bunches.push_back(&row);
  }
  SortByTimeDelay(_bunches);
  co_await Delay(1);
  while (!_bunches.empty() && _timerService.CurrentTimer() >= 1) {
    SurvivalEnemyData& row = *_bunches.front();
    while (_timerService.CurrentTimer() > row.TimeDelay) co_await Delay(1);
    Run(Group(row));
    if (row.EverySeconds < 1) {
      _bunches.erase(_bunches.begin());
      continue;
    }
    // A row with TimeDelay 100, EverySeconds 20 and UntilTime 50 comes at 100, 80 and 60; the next
    // would be 40, below 50, so it is dropped.
    row.TimeDelay -= row.EverySeconds;
    if (row.UntilTime < row.TimeDelay) {
      SortByTimeDelay(_bunches);
    } else {
      _bunches.erase(_bunches.begin());
    }
  }
}

// Takes the row by value, since GroupLoop may lower the original's TimeDelay while this still
// waits between spawns.
Task<> SurvivalEnemySpawner::Group(SurvivalEnemyData row) {
  for (int i = 0; i < row.Count; ++i) {
    co_await Delay(Seconds(row.DelayBetweenSpawn));
    co_await WhileRunPaused();
    SpawnNearHero(row.Prefab);
  }
}

Task<> SurvivalEnemySpawner::FarAwayWatch() {
  while (true) {
    co_await Delay(kWatchPeriod);
    const Ref<SurvivalPlayerScope> hero = _repository.Player();
    if (!hero) continue;
    for (int i = static_cast<int>(_repository.Enemies().size()) - 1; i >= 0; --i) {
      // Enemies may die during the waits below and shorten the list, so the index is checked
      // again; walking backwards keeps it valid past a removal.
      if (i >= static_cast<int>(_repository.Enemies().size())) break;
      const Ref<SurvivalEnemy> enemy = _repository.Enemies()[i];
      if (!enemy || FastDistance(enemy->Self().Position(), hero->Self().Position()) <= kStrayDistance) continue;
      const int life = enemy->Life();
      co_await WhileRunPaused();
      co_await DelayFrames(kStrayFrames);
      // One that died meanwhile was taken back by its death, and perhaps sent out again in a new life.
      if (!enemy || !_repository.Contains(*enemy) || enemy->Life() != life) continue;
      _enemyFactory.Release(*enemy, 0);
      ++_enemiesToSpawn;
      ++_strays;
    }
  }
}

Task<> SurvivalEnemySpawner::ReplacementLoop() {
  while (true) {
    if (_enemiesToSpawn <= 0) {
      // Without this wait an empty queue would spin the loop forever within one frame.
      co_await NextFrame();
      continue;
    }
    co_await Delay(Seconds(ReplacementGap(_enemiesToSpawn)));
    co_await WhileRunPaused();
    --_enemiesToSpawn;
    SpawnSteady();
  }
}

void SurvivalEnemySpawner::SpawnSteady() {
  const int countdown = _timerService.CurrentTimer();
  std::vector<const SurvivalEnemyData*> active;
  for (const SurvivalEnemyData& row : _levelService.CurrentLevel()->EnemyDatas) {
    // A steady row with TimeDelay 90 is active while the countdown is at 90 or below.
    if (!row.IsBunch && row.TimeDelay >= countdown) active.push_back(&row);
  }
  if (active.empty()) return;
  SpawnNearHero(active[Random().Range(0, static_cast<int>(active.size()))]->Prefab);
}

void SurvivalEnemySpawner::SpawnNearHero(const Template& kind) {
  const Ref<SurvivalPlayerScope> hero = _repository.Player();
  const auto& markers = _levelService.CurrentLevel()->SpawnController();
  if (!hero || markers.empty()) return;
  const Ref<SurvivalEnemyPoint> marker = markers[Random().Range(0, static_cast<int>(markers.size()))];
  if (!marker) return;
  const Vec3 scatter = Random().InsideUnitSphere() * kScatter;
  // Markers are offsets from the hero: marker (10, 0, 0) and hero (5, 0, 2) give (15, 0, 2) before
  // the scatter.
  const Vec3 place = marker->Self().Position() + hero->Self().Position() + Vec3(scatter.x, 0, scatter.z);
  _enemyFactory.SpawnEnemy({place.x, 0, place.z}, kind);
}

}  // namespace modes::survival
