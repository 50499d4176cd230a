#pragma once

// The run's level and hero, made as the scene starts, and the start-up that opens the HUD.
//
// Both read the event the scene plays from the prefs controller, so a stale event name leads the level and the hero
// to the same default event as the rest of the scene.

#include "engine/container/scope.h"

namespace engine {
class Camera;
}

namespace modes::survival {

using namespace engine;

struct ISurvivalLevelData;
class SurvivalLevel;
class SurvivalPlayerScope;
class SurvivalPrefsController;

class ISurvivalLevelService : public Interface {
 public:
  // The run's own copy of the event's level; empty before the service starts.
  virtual Ref<SurvivalLevel> CurrentLevel() const = 0;
};

class ISurvivalPlayerSpawnService : public Interface {
 public:
  // The run's hero; empty before the service starts, and once the hero is gone.
  virtual Ref<SurvivalPlayerScope> Player() const = 0;
};

class SurvivalLevelService final : public Service, public ISurvivalLevelService {
 public:
  SurvivalLevelService(const ISurvivalLevelData& levelData, SurvivalPrefsController& prefsController)
      : _levelData(levelData), _prefsController(prefsController) {}

  void Start() override;
  Ref<SurvivalLevel> CurrentLevel() const override { return _currentLevel; }

 private:
  const ISurvivalLevelData& _levelData;
  SurvivalPrefsController& _prefsController;
  Ref<SurvivalLevel> _currentLevel;
};

// Makes the hero, points the camera at it, then injects the scene's services into it.
class SurvivalPlayerSpawnService final : public Service, public ISurvivalPlayerSpawnService {
 public:
  SurvivalPlayerSpawnService(const ISurvivalLevelData& levelData, SurvivalPrefsController& prefsController,
                             Camera& camera)
      : _levelData(levelData), _prefsController(prefsController), _camera(camera) {}

  void Inject(Scope& scope) override { _scope = &scope; }
  void Start() override;
  Ref<SurvivalPlayerScope> Player() const override { return _player; }

 private:
  const ISurvivalLevelData& _levelData;
  SurvivalPrefsController& _prefsController;
  Camera& _camera;
  Ref<Scope> _scope;
  Ref<SurvivalPlayerScope> _player;
};

// Opens the HUD first of all the scene's start steps.
class SurvivalInitialize final : public Service {
 public:
  void Start() override;
};

}  // namespace modes::survival
