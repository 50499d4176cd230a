#pragma once

// The hide-and-seek scene's services: the level it builds, the hero it spawns, the win and the start-up that opens the
// HUD. The seekers and cameras reach the hero, the win and the alarm through these interfaces.
//
// Start order (registration order): the HUD opens, the hero is spawned, the level is built (its seekers spawned and
// the navigation mesh rebuilt), the win service sends the Start progression event; once the hero's own start has
// enabled its health, the win service listens for its death in its post-start.

#include <vector>

#include "engine/container/scope.h"
#include "engine/reactive/signal.h"

namespace engine {
class Camera;
struct NavMeshSettings;
}  // namespace engine

namespace frame {
class IMiniGameAdvService;
class Analytics;
enum class ProgressionStatus;
}  // namespace frame

namespace modes::hide_n_seek {

using namespace engine;

struct IHideNSeekLevelData;
class HideNSeekLevel;
class HideNSeekPatrolArea;
class HideNSeekPlayerScope;
class HideNSeekPrefsController;
class SeekerEnemy;

// How the seekers' ground is worked out from a level: built once the level stands, and again when a door has opened.
// Only the level's own yard, inside its walls, is meshed.
NavMeshSettings LevelNavigation(const SceneObject& level);

class IHideNSeekLevelService : public Interface {
 public:
  // The level being played; empty before the service starts.
  virtual Ref<HideNSeekLevel> CurrentLevel() const = 0;
  // The patrol areas placed at the level's room points, in the level's order.
  virtual const std::vector<Ref<HideNSeekPatrolArea>>& PatrolAreas() const = 0;
  // The seekers spawned for those areas.
  virtual const std::vector<Ref<SeekerEnemy>>& Enemies() const = 0;
};

class IHideNSeekPlayerSpawnService : public Interface {
 public:
  // The hero; empty before the service starts.
  virtual Ref<HideNSeekPlayerScope> Player() const = 0;
};

class IHideNSeekWinService : public Interface {
 public:
  // True once Win has run.
  virtual bool IsWin() const = 0;
  // Raised by Win: the watchers switch off and the hero stops.
  virtual const Signal<>& OnWin() const = 0;
  // Ends the level as won, unless it is won already or the hero is dead.
  virtual void Win() = 0;
};

class HideNSeekLevelService final : public Service, public IHideNSeekLevelService {
 public:
  HideNSeekLevelService(const IHideNSeekLevelData& levelData, HideNSeekPrefsController& prefsController)
      : _levelData(levelData), _prefsController(prefsController) {}

  void Inject(Scope& scope) override { _scope = &scope; }
  void Start() override;

  Ref<HideNSeekLevel> CurrentLevel() const override { return _currentLevel; }
  const std::vector<Ref<HideNSeekPatrolArea>>& PatrolAreas() const override { return _patrolAreas; }
  const std::vector<Ref<SeekerEnemy>>& Enemies() const override { return _enemies; }
  // The index within the event's bundle of the level built: the stage count mod 5.
  int LevelIndex() const { return _levelIndex; }

 private:
  void PlaceRooms(HideNSeekLevel& level);

  const IHideNSeekLevelData& _levelData;
  HideNSeekPrefsController& _prefsController;
  Ref<Scope> _scope;
  Ref<HideNSeekLevel> _currentLevel;
  std::vector<Ref<HideNSeekPatrolArea>> _patrolAreas;
  std::vector<Ref<SeekerEnemy>> _enemies;
  int _levelIndex = 0;
};

// Makes the hero, sets the camera to follow it, then injects the scene's services into it.
class HideNSeekPlayerSpawnService final : public Service, public IHideNSeekPlayerSpawnService {
 public:
  HideNSeekPlayerSpawnService(const IHideNSeekLevelData& levelData, Camera& camera)
      : _levelData(levelData), _camera(camera) {}

  void Inject(Scope& scope) override { _scope = &scope; }
  void Start() override;
  Ref<HideNSeekPlayerScope> Player() const override { return _player; }

 private:
  const IHideNSeekLevelData& _levelData;
  Camera& _camera;
  Ref<Scope> _scope;
  Ref<HideNSeekPlayerScope> _player;
};

// The end of a level, by the end zone or the headphones: the end-of-level advert, then the win screen; the fifth win
// unlocks the event's reward. It also sends the Start and Fail progression events.
class HideNSeekWinService final : public Service, public IHideNSeekWinService {
 public:
  HideNSeekWinService(HideNSeekPrefsController& prefsController, frame::IMiniGameAdvService& advService,
                      IHideNSeekPlayerSpawnService& playerSpawnService, frame::Analytics& analytics)
      : _prefsController(prefsController),
        _advService(advService),
        _playerSpawnService(playerSpawnService),
        _analytics(analytics) {}

  void Start() override;
  void PostStart() override;
  void Dispose() override { _onWin.Dispose(); }

  bool IsWin() const override { return _isWin; }
  const Signal<>& OnWin() const override { return _onWin; }
  void Win() override;

 private:
  void AfterAdvert();
  void Progress(frame::ProgressionStatus status) const;

  HideNSeekPrefsController& _prefsController;
  frame::IMiniGameAdvService& _advService;
  IHideNSeekPlayerSpawnService& _playerSpawnService;
  frame::Analytics& _analytics;
  bool _isWin = false;
  Signal<> _onWin;
};

// Opens the HUD first of all the scene's start steps.
class HideNSeekInitialize final : public Service {
 public:
  void Start() override;
};

}  // namespace modes::hide_n_seek
