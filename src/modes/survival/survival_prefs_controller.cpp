#include "modes/survival/survival_prefs_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "frame/prefs/player_prefs.h"

namespace modes::survival {

SurvivalEventChoice ChooseSurvivalEvent() {
  const std::string stored = Prefs().GetString(SurvivalPrefsController::CURRENT_EVENT_NAME,
                                               std::string(frame::Consts::DEFAULT_SURVIVAL_EVENT));
  const auto& events = frame::Consts::SurvivalEvents;
  if (std::find(events.begin(), events.end(), stored) != events.end()) return {stored, {}};
  return {std::string(frame::Consts::DEFAULT_SURVIVAL_EVENT), stored};
}

SurvivalPrefsController::SurvivalPrefsController() {
  const SurvivalEventChoice choice = ChooseSurvivalEvent();
  if (!choice.Stale.empty()) {
    LogWarning("the survival scene plays {}: \"{}\" is no survival event", choice.Event, choice.Stale);
  }
  _currentEvent = choice.Event;
  _eventLevelCount.Set(CompletedEventCount());
}

int SurvivalPrefsController::CompletedEventCount() const {
  return Prefs().GetInt(_currentEvent + std::string(kStageSuffix), 0);
}

void SurvivalPrefsController::SetCompletedEventCount(int count) {
  _eventLevelCount.Set(count);
  Prefs().SetInt(_currentEvent + std::string(kStageSuffix), count);
}

int SurvivalPrefsController::AllCompletedLevels() const {
  return Prefs().GetInt(MiniGameName() + std::string(kCompletedLevels), 0);
}

void SurvivalPrefsController::SetAllCompletedLevels(int count) {
  Prefs().SetInt(MiniGameName() + std::string(kCompletedLevels), count);
}

}  // namespace modes::survival
