#pragma once

// What a survival run is built from: the level template (its spawn markers, arena tile, run length and wave table)
// and the mode's data asset, which gives each event its level and its hero.
//
//   const SurvivalLevelBundle* bundle = FindByName(levelData.LevelBundles, "Titan_event");
//   Ref<SurvivalLevel> level = bundle->Levels.front().Instantiate<SurvivalLevel>();

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/reactive/signal.h"
#include "engine/scene/component.h"

namespace modes::survival {

using namespace engine;

// One row of the wave table. A steady row (IsBunch false) is one of the kinds the crowd is drawn from while the
// countdown is at or below its TimeDelay; a group row sends Count of its kind at TimeDelay, and again every
// EverySeconds while its next TimeDelay stays above UntilTime.
struct SurvivalEnemyData {
  void Describe(Fields& fields);

  // An enemy template: its root carries a SurvivalEnemy.
  Template Prefab;
  int TimeDelay = 0;
  bool IsBunch = false;
  int Count = 1;
  int EverySeconds = 0;
  int UntilTime = 0;
  // Milliseconds before each enemy of a group.
  int DelayBetweenSpawn = 0;
};

// A spawn marker: its position is an offset from the hero.
class SurvivalEnemyPoint final : public Component {};

// The root of a level template.
class SurvivalLevel final : public Component {
 public:
  void Describe(Fields& fields) override;
  void StartStep() override;

  const std::vector<Ref<SurvivalEnemyPoint>>& SpawnController() const { return _spawnController; }
  int MaxActiveAgents() const { return _maxActiveAgents; }
  int MaxAgents() const { return _maxAgents; }
  // x: the left edge, y: the right edge of the arena tile, in world x.
  Vec2 Border() const { return _border; }
  // x: the near edge, y: the far edge of the arena tile, in world z.
  Vec2 BorderVertical() const { return _borderVertical; }
  int Timer() const { return _timer; }

  // The instance's own rows: the spawner lowers the group rows' TimeDelay as they repeat.
  std::vector<SurvivalEnemyData> EnemyDatas;
  bool IsDebug = false;

  // Tells the timer the run's length anew; nothing in a run calls it.
  void ChangeTimer() { _onTimerUpdated.Emit(_timer); }
  const Signal<int>& OnTimerUpdated() const { return _onTimerUpdated; }

 private:
  std::vector<Ref<SurvivalEnemyPoint>> _spawnController;
  int _maxActiveAgents = 0;
  int _maxAgents = 0;
  Vec2 _border{-20, 20};
  Vec2 _borderVertical{-15, 15};
  int _timer = 120;
  Signal<int> _onTimerUpdated;
};

struct SurvivalLevelBundle {
  void Describe(Fields& fields);

  // Level templates; a run uses the first.
  std::vector<Template> Levels;
  // The event it belongs to.
  std::string Name;
};

// One upgrade a hero offers. Its level is stored per event, under the event's name and the key joined; the hero and
// its attacks read it by the key.
struct SurvivalBoost {
  void Describe(Fields& fields);

  // Shown on the card, and part of the ticket's and the advert's texts.
  std::string Name;
  // The card's icon: a glyph of the icon font.
  std::string Image;
  std::string PrefKey;
  // What a level adds to the stat's factor of 1.
  float BoostPerLevel = 0;
  int MaxLevel = 5;
};

struct SurvivalPlayerData {
  void Describe(Fields& fields);

  // The hero template: its root carries a SurvivalPlayerScope.
  Template Scope;
  std::string Name;
  // What crystals can buy for this hero, each with its own key.
  std::vector<SurvivalBoost> Boosts;
};

struct ISurvivalLevelData : Interface {
  std::vector<SurvivalLevelBundle> LevelBundles;
  std::vector<SurvivalPlayerData> PlayerData;
};

// Refused at load unless every survival event has a level bundle with a level, and a hero.
class SurvivalLevelData final : public DataAsset, public ISurvivalLevelData {
 public:
  void Describe(Fields& fields) override;
};

// The first record of that name, or none.
template <class T>
const T* FindByName(const std::vector<T>& records, std::string_view name) {
  for (const T& record : records) {
    if (record.Name == name) return &record;
  }
  return nullptr;
}

}  // namespace modes::survival
