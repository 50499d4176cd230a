#pragma once

// One challenge level: its record on the root of each level template, the scene's repository of what is left of it,
// the spawner that builds the level of the current pack, and the factory of the characters the slingshot throws.
//
// The level is the pack's entry at (completed count modulo the pack's size), so a pack plays in order and wraps. The
// repository counts the enemies down as they fall and says so after each defeat; it never says so otherwise, so a
// level without enemies is never won.

#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "engine/content/template.h"
#include "engine/reactive/signal.h"
#include "engine/scene/component.h"

namespace frame {
class IAudioService;
class IVFXFactory;
class LevelSelector;
class ProgressionService;
}  // namespace frame

namespace modes::challenges {

using namespace engine;

class EnemyCharacter;
class IBreakable;
class ThrowableCharacter;

// On the root of a level template: its targets, its breakable props, the character it throws and how often.
class LevelInfo final : public Component {
 public:
  void Describe(Fields& fields) override;
  void Inject(Scope& scope) override;
  // Hands every listed breakable the scene's effects and sounds, in list order.
  void StartStep() override;

  // Whether each entry of Breakables was an immortal prop when the level began: a broken prop is gone.
  bool WasImmortal(size_t index) const { return index < _immortal.size() && _immortal[index]; }

  std::vector<Ref<EnemyCharacter>> EnemyCharacters;
  std::vector<Ref<IBreakable>> Breakables;
  Template ThrowableCharacter;
  int TriesCount = 3;
  // The icon beside the throws left.
  std::string CharIco;

 private:
  Ref<frame::IVFXFactory> _vfxFactory;
  Ref<frame::IAudioService> _audioService;
  std::vector<bool> _immortal;
};

class LevelRepository final : public Service {
 public:
  // Fills the record from a built level; raises nothing.
  void Init(LevelInfo& level, bool isInfinity, bool infinityTries);
  void Dispose() override { _onEnemiesCountChanged.Dispose(); }

  // After each defeat.
  const Signal<>& OnEnemiesCountChanged() const { return _onEnemiesCountChanged; }

  // Every enemy the level began with, fallen or not.
  std::vector<Ref<EnemyCharacter>> aliveEnemies;
  int ActiveEnemyCount = 0;
  Template ThrowChar;
  int AllTriesCount = 0;
  Ref<challenges::LevelInfo> LevelInfo;
  bool IsInfinityLevel = false;
  bool InfinityTries = false;

 private:
  Signal<> _onEnemiesCountChanged;
};

class LevelSpawner final : public Service {
 public:
  LevelSpawner(LevelRepository& repository, frame::LevelSelector& levelSelector,
               frame::ProgressionService& progressionService)
      : _repository(repository), _levelSelector(levelSelector), _progressionService(progressionService) {}

  void Inject(Scope& scope) override { _resolver = &scope; }
  void CreateLevel();

  // For the analytics texts: the pack's name and how many of its levels were done when this one was built.
  std::string levelName;
  int completedCount = 0;
  // The index in the pack of the level built.
  int levelIndex = 0;

 private:
  LevelRepository& _repository;
  frame::LevelSelector& _levelSelector;
  frame::ProgressionService& _progressionService;
  Ref<Scope> _resolver;
};

// Makes the level's character for the slingshot, where its template stands.
class ThrowCharFactory final : public Service {
 public:
  explicit ThrowCharFactory(LevelRepository& repository) : _repository(repository) {}

  void Inject(Scope& scope) override { _resolver = &scope; }
  // None, logged, when the template has no ThrowableCharacter on its root.
  Ref<ThrowableCharacter> Create();

 private:
  LevelRepository& _repository;
  Ref<Scope> _resolver;
};

}  // namespace modes::challenges
