/*
 * Turns the current level pack into a playable level. CreateLevel picks an entry, instantiates its
 * template, injects the whole tree and hands the LevelInfo to the repository, whose Init takes
 * over what other services read. After that the enemies' deaths drive the count, and
 * ThrowCharFactory makes characters from the template Init stored.
 */
#include "modes/challenges/challenges_level.h"

#include "engine/content/fields.h"
#include "frame/audio/audio_service.h"
#include "frame/data/level_data.h"
#include "frame/effects/vfx_factory.h"
#include "frame/services/progression.h"
#include "modes/challenges/challenges_targets.h"
#include "modes/challenges/challenges_thrown.h"

namespace modes::challenges {

REGISTER_TYPE(LevelInfo);

void LevelInfo::Describe(Fields& fields) {
  REQUIRED_FIELD(EnemyCharacters);
  FIELD(Breakables);
  REQUIRED_FIELD(ThrowableCharacter);
  FIELD(TriesCount);
  FIELD(CharIco);
  fields.Check(TriesCount > 0, "a level needs a throw");
}

void LevelInfo::Inject(Scope& scope) {
  scope.Fill(_vfxFactory);
  scope.Fill(_audioService);
}

void LevelInfo::StartStep() {
  // Runs before the return below and adds an entry even for an empty reference, so that indexes in
  // _immortal match those in Breakables. Anything but a BreakableMono is recorded as not immortal.
  for (const Ref<IBreakable>& breakable : Breakables) {
    const auto prop = breakable.As<BreakableMono>();
    _immortal.push_back(prop && prop->IsImmortal());
  }
  if (!_vfxFactory || !_audioService) return;
  for (const Ref<IBreakable>& breakable : Breakables) {
    if (breakable) breakable->SetUp(*_vfxFactory, *_audioService);
  }
}

void LevelRepository::Init(challenges::LevelInfo& level, bool isInfinity, bool infinityTries) {
  IsInfinityLevel = isInfinity;
  InfinityTries = infinityTries;
  LevelInfo = &level;
  ThrowChar = level.ThrowableCharacter;
  aliveEnemies.clear();
  for (const Ref<EnemyCharacter>& enemy : level.EnemyCharacters) {
    // Empty entries are not counted: a list of three with one empty starts at 2 enemies.
    if (!enemy) continue;
    aliveEnemies.push_back(enemy);
    enemy->OnEnemyDead().Subscribe(*this, [this] {
      // Lowered before the signal, so a listener reads the new count.
      --ActiveEnemyCount;
      _onEnemiesCountChanged.Emit();
    });
  }
  AllTriesCount = level.TriesCount;
  ActiveEnemyCount = static_cast<int>(aliveEnemies.size());
}

void LevelSpawner::CreateLevel() {
  const frame::ILevelsData& pack = _levelSelector.GetLevel();
  levelName = pack.LevelName();
  completedCount = _progressionService.GetCompletedLevelsCount(levelName);
  const auto& levels = pack.LevelInfos();
  // Also keeps the modulo below from dividing by zero.
  if (levels.empty()) {
    LogError("the level pack {} has no level to play", levelName);
    return;
  }
  const int count = static_cast<int>(levels.size());
  // With 3 levels, 7 completed gives index 1. The added count keeps a negative number in range: -1
  // gives 2.
  levelIndex = ((completedCount % count) + count) % count;
  const Ref<LevelInfo> level = levels[static_cast<size_t>(levelIndex)].Instantiate<LevelInfo>();
  if (!level) {
    LogError("the level {} of {} has no LevelInfo on its root", levelIndex, levelName);
    return;
  }
  if (_resolver) _resolver->InjectTree(level->Self());
  _repository.Init(*level, levelName == frame::InfinityLevel::kName, pack.InfinityTries());
}

Ref<ThrowableCharacter> ThrowCharFactory::Create() {
  // Nothing is logged here: the template stays empty when no level was built.
  if (!_repository.ThrowChar) return {};
  const Ref<ThrowableCharacter> character = _repository.ThrowChar.Instantiate<ThrowableCharacter>();
  if (!character) {
    LogError("{} is no character to throw", _repository.ThrowChar.Path());
    return {};
  }
  if (_resolver) _resolver->InjectTree(character->Self());
  return character;
}

}  // namespace modes::challenges
