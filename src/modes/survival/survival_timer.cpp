/*
 * Counts the run down, shows it and reports it. Start reads the level's run length, so the level
 * must be made by then; TickLoop lowers the counter and hands each value to MinuteCheck, and Win
 * follows when it drops below 0.
 */
#include "modes/survival/survival_timer.h"

#include <fmt/format.h>

#include "engine/content/fields.h"
#include "engine/platform/preferences.h"
#include "engine/tasks/task.h"
#include "engine/ui/text.h"
#include "frame/services/analytics.h"
#include "frame/windows/window_messages.h"
#include "modes/survival/survival_hero.h"
#include "modes/survival/survival_level.h"
#include "modes/survival/survival_pause.h"
#include "modes/survival/survival_prefs_controller.h"
#include "modes/survival/survival_services.h"
#include "modes/survival/survival_windows.h"

namespace modes::survival {

REGISTER_TYPE(SurvivalTimerView);

std::string TimerText(int seconds) {
  const int minutes = seconds / 60;
  const int rest = seconds % 60;
  return fmt::format("{}{}:{}{}", seconds < 600 ? "0" : "", minutes, rest < 10 ? "0" : "", rest);
}

void SurvivalTimerView::Describe(Fields& fields) { REQUIRED_FIELD(TimerText); }

void SurvivalTimerController::SetTimer(int seconds) { View->TimerText->SetValue(TimerText(seconds)); }

void SurvivalTimerService::Start() {
  SurvivalLevel& level = *_levelService.CurrentLevel();
  _timer = level.Timer();
  // The level may overwrite the counter during the run; the screen follows at the next tick.
  level.OnTimerUpdated().Subscribe(*this, [this](int seconds) { _timer = seconds; });
  Progress(frame::ProgressionStatus::Start, _timer / 60);
  _controller.SetTimer(_timer);
  Run(TickLoop());
}

Task<> SurvivalTimerService::TickLoop() {
  // From 2 the ticks show 2, 1 and 0 and leave the counter at -1, so the third one wins.
  while (_timer >= 0) {
    co_await Delay(1);
    co_await Until([this] { return !_pauseService.PauseStatus(); });
    _controller.SetTimer(_timer);
    --_timer;
    MinuteCheck(_timer);
  }
  Win();
}

void SurvivalTimerService::MinuteCheck(int seconds) {
  // In a run of 120, second 60 completes step 2 and starts step 1; 0 is left out, because Win
  // completes step 1 itself.
  if (seconds <= 0 || seconds % 60 != 0) return;
  Progress(frame::ProgressionStatus::Complete, seconds / 60 + 1);
  Progress(frame::ProgressionStatus::Start, seconds / 60);
}

void SurvivalTimerService::Win() {
  const std::string event = _prefsController.CurrentEvent();
  Prefs().SetInt(event, 1);
  if (!_pauseService.PauseStatus()) _pauseService.Pause(false);
  Progress(frame::ProgressionStatus::Complete, 1);
  _analytics.DesignEvent("Unlock:" + event);
  frame::OpenWindow<WinSurvivalWindow>();
  // The hero may be gone by now, and the win stands without its dance.
  if (const Ref<SurvivalPlayerScope> hero = _playerSpawnService.Player()) hero->Dance();
}

void SurvivalTimerService::Progress(frame::ProgressionStatus status, int minute) {
  const std::string step = fmt::format("{}_{}", _prefsController.CurrentEvent(), minute);
  _analytics.ProgressionEvent(status, kModeName, step);
}

}  // namespace modes::survival
