#pragma once

// The challenge scene's flow: it builds the level and opens the HUD, ends the level as won when the last enemy falls
// (the view runs to the targets and the end window follows the advert), opens the lose panel when the throws have
// run out, and gives every throw back at a revive. Once the level is won, neither the end nor a revive happens again.
//
// The tutorial shows the pointing hand 3.5 s into the scene, once after each start of the game or visit of the menu,
// until the player has pulled the character more than 2.3 from the slingshot's rest point while it showed.

#include "engine/container/scope.h"
#include "engine/tasks/task.h"
#include "frame/services/analytics.h"

namespace frame {
class IMiniGameAdvService;
class IUiSettingsService;
class ProgressionService;
}  // namespace frame

namespace meta {
class LoseController;
}

namespace sandbox {
class DraggableRayCastController;
}

namespace modes::challenges {

// The mode's name in its progression events, its revive's advert and ticket, and its report.
inline constexpr std::string_view kModeName = "Challenges";

using namespace engine;

class ChallengesCameraController;
class LevelRepository;
class LevelSpawner;
class SlingShot;
class SlingShotProvider;

class ChallengesGameController final : public Service {
 public:
  // Real seconds before the advert at the win.
  static constexpr float kEndAdvertDelay = 2;

  ChallengesGameController(LevelRepository& levelRepository, LevelSpawner& levelSpawner,
                           ChallengesCameraController& cameraController, SlingShotProvider& slingShotProvider,
                           frame::IMiniGameAdvService& advService,
                           sandbox::DraggableRayCastController& draggableRayCastController,
                           meta::LoseController& loseController, frame::Analytics& analytics)
      : _levelRepository(levelRepository),
        _levelSpawner(levelSpawner),
        _cameraController(cameraController),
        _slingShotProvider(slingShotProvider),
        _advService(advService),
        _draggableRayCastController(draggableRayCastController),
        _loseController(loseController),
        _analytics(analytics) {}

  void Initialize() override;
  void PostStart() override;
  void Dispose() override;

  bool IsWon() const { return _won; }
  bool IsLost() const { return _lost; }

 private:
  void OnReward();
  void OnTriesEnd();
  void CheckCompleteLevel();
  void EndLevel();
  void Progress(frame::ProgressionStatus status) const;

  LevelRepository& _levelRepository;
  LevelSpawner& _levelSpawner;
  ChallengesCameraController& _cameraController;
  SlingShotProvider& _slingShotProvider;
  frame::IMiniGameAdvService& _advService;
  sandbox::DraggableRayCastController& _draggableRayCastController;
  meta::LoseController& _loseController;
  frame::Analytics& _analytics;
  // The camera's last run, started at the win.
  Lifetime _cancellationDisposable;
  Lifetime _compositeDisposable;
  ActivityHandle _triesEndSub;
  bool _won = false;
  bool _lost = false;
};

class ChallengesTutorialService final : public Service {
 public:
  static constexpr float kShowAfter = 3.5f;
  static constexpr float kPullToLearn = 2.3f;

  ChallengesTutorialService(frame::ProgressionService& progressionService, SlingShot& slingShot,
                            frame::IUiSettingsService& uiSettingsService)
      : _progressionService(progressionService), _slingShot(&slingShot), _uiSettingsService(uiSettingsService) {}

  void Start() override { Run(StartAsync()); }
  bool IsShowing() const { return _showing; }

 private:
  Task<> StartAsync();

  frame::ProgressionService& _progressionService;
  Ref<SlingShot> _slingShot;
  frame::IUiSettingsService& _uiSettingsService;
  bool _showing = false;
};

}  // namespace modes::challenges
