#pragma once

// The run's countdown. It starts at the level's run length and counts whole seconds while the run is not paused;
// the screen trails the counter by a second, so a run of T seconds shows T twice and is won at the (T + 1)-th
// unpaused second. Each whole minute passed closes one progression step and opens the next; outlasting the
// countdown wins the run.

#include <string>

#include "frame/services/analytics.h"
#include "frame/windows/ui_controller.h"

namespace engine {
class Text;
}

namespace modes::survival {

using namespace engine;

class ISurvivalLevelService;
class ISurvivalPauseService;
class ISurvivalPlayerSpawnService;
class SurvivalPrefsController;

// "02:00" for 120 s, "00:07" for 7 s, "10:00" for 600 s.
std::string TimerText(int seconds);

class ISurvivalTimerService : public Interface {
 public:
  // Seconds left; below 0 once the run is won.
  virtual int CurrentTimer() const = 0;
};

class SurvivalTimerView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<engine::Text> TimerText;
};

class SurvivalTimerController final : public frame::UiController<SurvivalTimerView> {
 public:
  void SetTimer(int seconds);
};

class SurvivalTimerService final : public Service, public ISurvivalTimerService {
 public:
  SurvivalTimerService(SurvivalTimerController& controller, ISurvivalLevelService& levelService,
                       ISurvivalPlayerSpawnService& playerSpawnService, SurvivalPrefsController& prefsController,
                       ISurvivalPauseService& pauseService, frame::Analytics& analytics)
      : _controller(controller),
        _levelService(levelService),
        _playerSpawnService(playerSpawnService),
        _prefsController(prefsController),
        _pauseService(pauseService),
        _analytics(analytics) {}

  void Start() override;
  int CurrentTimer() const override { return _timer; }

 private:
  Task<> TickLoop();
  void MinuteCheck(int seconds);
  void Win();
  // A progression step of the run: "Survival" and the event with the minute.
  void Progress(frame::ProgressionStatus status, int minute);

  SurvivalTimerController& _controller;
  ISurvivalLevelService& _levelService;
  ISurvivalPlayerSpawnService& _playerSpawnService;
  SurvivalPrefsController& _prefsController;
  ISurvivalPauseService& _pauseService;
  frame::Analytics& _analytics;
  int _timer = 120;
};

}  // namespace modes::survival
