#pragma once

// Fills the arena round the hero: an opening crowd one enemy at a time with slowly growing gaps, timed groups from
// the wave table's group rows as the countdown falls, a replacement for every enemy that dies, and a fresh enemy
// near the hero for every one that strayed too far. It decides only when, what and where; the enemy factory makes
// and pools them.
//
// Every wait counts game time and stands still while the run is paused. A spawn with no steady row active, or no
// spawn marker to start from, is skipped.

#include <vector>

#include "engine/container/scope.h"
#include "engine/content/template.h"
#include "engine/tasks/task.h"

namespace modes::survival {

using namespace engine;

class ISurvivalEnemyFactory;
class ISurvivalLevelService;
class ISurvivalPauseService;
class ISurvivalRepository;
class ISurvivalTimerService;
class SurvivalEnemy;
struct SurvivalEnemyData;

// Milliseconds before the opening crowd's enemy `index` (from 0): 516, 531, ... 1200 before the ninety-first.
int OpeningGap(int index);
// Milliseconds between replacements while `queued` wait: 598 for one, 500 for fifty, never below 0.
int ReplacementGap(int queued);
// The sum of the absolute differences of the coordinates: a distance without a root.
float FastDistance(Vec3 a, Vec3 b);

class SurvivalEnemySpawner final : public Service {
 public:
  // Past this fast distance from the hero an enemy is taken back and replaced near it.
  static constexpr float kStrayDistance = 30;

  SurvivalEnemySpawner(ISurvivalLevelService& levelService, ISurvivalRepository& repository,
                       ISurvivalEnemyFactory& enemyFactory, ISurvivalPauseService& pauseService,
                       ISurvivalTimerService& timerService)
      : _levelService(levelService),
        _repository(repository),
        _enemyFactory(enemyFactory),
        _pauseService(pauseService),
        _timerService(timerService) {}

  void Start() override;

  // Replacements waiting their turn.
  int Queued() const { return _enemiesToSpawn; }
  // Enemies taken back for straying, since the run began.
  int Strays() const { return _strays; }
  // Enemies killed since the run began.
  int Kills() const { return _kills; }

 private:
  Task<> OpeningCrowd();
  Task<> GroupLoop();
  Task<> Group(SurvivalEnemyData row);
  Task<> FarAwayWatch();
  Task<> ReplacementLoop();
  Wait WhileRunPaused();
  void OnEnemyDied(SurvivalEnemy& enemy);
  // One of the steady kinds now active, at a place near the hero.
  void SpawnSteady();
  void SpawnNearHero(const Template& kind);

  ISurvivalLevelService& _levelService;
  ISurvivalRepository& _repository;
  ISurvivalEnemyFactory& _enemyFactory;
  ISurvivalPauseService& _pauseService;
  ISurvivalTimerService& _timerService;
  int _enemiesToSpawn = 0;
  int _strays = 0;
  int _kills = 0;
  // The group rows still to come, highest TimeDelay first; rows of the level instance itself.
  std::vector<SurvivalEnemyData*> _bunches;
};

}  // namespace modes::survival
