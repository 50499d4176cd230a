#pragma once

// A blade level from start to end: the progress in the preferences, the start-up that opens the HUD and starts the
// launches, and the level's end: the win once the last needed head is cut, the loss at a bomb, the revive and, at the
// event's fifth win, the unlock of its reward.

#include <string>

#include "engine/container/scope.h"
#include "engine/core/lifetime.h"
#include "frame/prefs/mini_game_prefs.h"
#include "frame/services/analytics.h"

namespace frame {
class IMiniGameAdvService;
}
namespace meta {
class LoseController;
}

namespace modes::ninja {

// The mode's name in its progression events, its revive's advert and ticket, and its report.
inline constexpr std::string_view kModeName = "Ninja";

using namespace engine;

class BallsController;
class ICutController;
class INinjaHealthController;
class INinjaLevelFactory;

// The blade mode's progress, under the prefix "NINJA_". The count over every blade event chooses the level.
class NinjaGamePrefsController final : public frame::MiniGamePrefsController {
 public:
  NinjaGamePrefsController();
};

// Sends a progression event of the blade mode: "Ninja", and the event with its stage count, at most 10.
void NinjaProgress(frame::ProgressionStatus status, const frame::IMiniGamePrefsController& prefs,
                   frame::Analytics& analytics);

// Opens the HUD, makes the level and starts the launches, before the rest of the scene starts.
class NinjaInitialize final : public Service {
 public:
  NinjaInitialize(BallsController& ballsController, INinjaLevelFactory& levelFactory, ICutController& cutController,
                  const frame::IMiniGamePrefsController& prefsController, frame::Analytics& analytics)
      : _ballsController(ballsController),
        _levelFactory(levelFactory),
        _cutController(cutController),
        _prefsController(prefsController),
        _analytics(analytics) {}

  void Start() override;

 private:
  BallsController& _ballsController;
  INinjaLevelFactory& _levelFactory;
  ICutController& _cutController;
  const frame::IMiniGamePrefsController& _prefsController;
  frame::Analytics& _analytics;
};

class NinjaEndLevelService final : public Service {
 public:
  static constexpr float kAdvertDelay = 2;

  NinjaEndLevelService(INinjaHealthController& health, BallsController& ballsController, ICutController& cutController,
                       frame::IMiniGamePrefsController& prefsController, meta::LoseController& loseController,
                       frame::IMiniGameAdvService& advService, frame::Analytics& analytics)
      : _health(health),
        _ballsController(ballsController),
        _cutController(cutController),
        _prefsController(prefsController),
        _loseController(loseController),
        _advService(advService),
        _analytics(analytics) {}

  void Start() override;
  void Dispose() override;

  // The level end has begun: the last needed head is cut.
  bool IsEnding() const { return _showAd; }
  bool IsWon() const { return _won; }
  bool IsLost() const { return _lost; }

 private:
  // Listens to the life and the count of cuts still needed.
  void EnablePlay();
  void OnCount(int remaining);
  void Win();
  void Lose();
  void Revive();

  INinjaHealthController& _health;
  BallsController& _ballsController;
  ICutController& _cutController;
  frame::IMiniGamePrefsController& _prefsController;
  meta::LoseController& _loseController;
  frame::IMiniGameAdvService& _advService;
  frame::Analytics& _analytics;
  bool _showAd = false;
  bool _won = false;
  bool _lost = false;
  Lifetime _reviveDisposable;
  Lifetime _disposable;
};

}  // namespace modes::ninja
