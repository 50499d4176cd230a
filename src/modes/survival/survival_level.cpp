/*
 * Reads the records a survival run is built from and refuses values it could not work with. Each
 * Describe lists its fields first and checks them after, because the checks read the members just
 * filled. The data asset's own check comes last of all, since it searches the bundles and heroes
 * by name, while a level template is described apart from the asset that points to it.
 */
#include "modes/survival/survival_level.h"

#include "engine/content/fields.h"
#include "frame/prefs/player_prefs.h"

namespace modes::survival {

REGISTER_TYPE(SurvivalEnemyPoint);
REGISTER_TYPE(SurvivalLevel);
REGISTER_TYPE(SurvivalLevelData);

void SurvivalEnemyData::Describe(Fields& fields) {
  REQUIRED_FIELD(Prefab);
  REQUIRED_FIELD(TimeDelay);
  FIELD(IsBunch);
  FIELD(Count);
  FIELD(EverySeconds);
  FIELD(UntilTime);
  FIELD(DelayBetweenSpawn);
  fields.Check(Count >= 0 && DelayBetweenSpawn >= 0, "a group's count and its gaps are never negative");
}

void SurvivalLevel::Describe(Fields& fields) {
  REQUIRED_FIELD(_spawnController);
  FIELD(_maxActiveAgents);
  FIELD(_maxAgents);
  FIELD(_border);
  FIELD(_borderVertical);
  FIELD(_timer);
  FIELD(IsDebug);
  FIELD(EnemyDatas);
  fields.Check(_timer >= 0, "a run lasts zero seconds or more");
  fields.Check(_maxActiveAgents >= 0, "the opening crowd is zero enemies or more");
  // The comparison is strict, so a tile with no width or no depth is refused too; the defaults,
  // -20 to 20 and -15 to 15, pass.
  fields.Check(_border.x < _border.y && _borderVertical.x < _borderVertical.y,
               "the arena tile's left and near edges lie below its right and far ones");
}

void SurvivalLevel::StartStep() {
  if (IsDebug) LogWarning("===SURVIVAL DEBUG LEVEL===");
}

void SurvivalLevelBundle::Describe(Fields& fields) {
  REQUIRED_FIELD(Levels);
  REQUIRED_FIELD(Name);
  fields.Check(!Levels.empty(), "a level bundle holds at least one level");
}

void SurvivalBoost::Describe(Fields& fields) {
  REQUIRED_FIELD(Name);
  REQUIRED_FIELD(Image);
  REQUIRED_FIELD(PrefKey);
  REQUIRED_FIELD(BoostPerLevel);
  REQUIRED_FIELD(MaxLevel);
  fields.Check(!PrefKey.empty(), "an upgrade has a key");
  fields.Check(MaxLevel >= 1, "an upgrade has at least one level");
}

void SurvivalPlayerData::Describe(Fields& fields) {
  REQUIRED_FIELD(Scope);
  REQUIRED_FIELD(Name);
  FIELD(Boosts);
  // Compares each key with those before it, so each pair is tested once: three upgrades give 1-0,
  // 2-0 and 2-1. Levels are stored under the event and the key, so two upgrades with one key would
  // share a level.
  for (size_t i = 0; i < Boosts.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      fields.Check(Boosts[i].PrefKey != Boosts[j].PrefKey, "a hero's upgrades each have a key of their own");
    }
  }
}

void SurvivalLevelData::Describe(Fields& fields) {
  REQUIRED_FIELD(LevelBundles);
  REQUIRED_FIELD(PlayerData);
  // Every event that can be current has a level and a hero, so the lookups of a run never come back empty.
  for (const std::string_view event : frame::Consts::SurvivalEvents) {
    // The match is exact, so a misspelled bundle name shows up here as an event without a level.
    fields.Check(FindByName(LevelBundles, event) != nullptr, "every survival event has a level bundle");
    fields.Check(FindByName(PlayerData, event) != nullptr, "every survival event has a hero");
  }
}

}  // namespace modes::survival
