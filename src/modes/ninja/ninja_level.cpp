/*
 * Makes the level and chooses its entry from the count of completed levels, going round the list
 * when the wins outnumber the entries. BallDestroyer clears heads and bombs that fall out of play,
 * and touches neither the cut count nor the life.
 */
#include "modes/ninja/ninja_level.h"

#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "frame/prefs/mini_game_prefs.h"
#include "modes/ninja/ninja_data.h"
#include "modes/ninja/ninja_heads.h"

namespace modes::ninja {

REGISTER_TYPE(NinjaLevel);
REGISTER_TYPE(BallDestroyer);

void NinjaLevel::Describe(Fields& fields) {
  REQUIRED_FIELD(BallSpawnPoints);
  FIELD(_ySpawnLineOffset);
  FIELD(_xBounds);
  fields.Check(!BallSpawnPoints.empty(), "a level launches from at least one spawn point");
}

void BallDestroyer::TriggerEnter(Collider& other) {
  if (const Ref<Head> head = HeadOf(other)) {
    head->Self().Destroy();
  } else if (const Ref<Bomb> bomb = BombOf(other)) {
    bomb->Self().Destroy();
  }
}

Ref<NinjaLevel> NinjaLevelFactory::SpawnLevel() {
  _spawnedIndex = LevelIndex();
  return _levelData.Level.Instantiate<NinjaLevel>();
}

int NinjaLevelFactory::LevelIndex() const {
  const int count = static_cast<int>(_levelData.LevelsInfo.size());
  // Needs at least one entry. With 3 entries, 7 wins give entry 1; adding the count before the
  // second modulo also keeps a negative total in range, so -1 gives entry 2.
  return ((_prefsController.AllCompletedLevels() % count) + count) % count;
}

const NinjaLevelInfo& NinjaLevelFactory::GetLevelInfo() const { return _levelData.LevelsInfo[LevelIndex()]; }

}  // namespace modes::ninja
