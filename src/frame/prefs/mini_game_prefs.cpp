/*
 * Settles which event a mode plays and keeps its progress in the preferences. Stage counts go
 * under the event's name and are mirrored in a property for listeners, while the mode's total goes
 * under its prefix and is announced to nobody.
 */
#include "frame/prefs/mini_game_prefs.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/preferences.h"

namespace frame {

EventChoice ChooseEvent(std::span<const std::string_view> events, std::string_view fallback) {
  const std::string stored =
      engine::Prefs().GetString(MiniGamePrefsController::CURRENT_EVENT_NAME, std::string(fallback));
  // The fallback also comes through here when nothing is stored, so a first run reports no stale
  // name.
  if (std::find(events.begin(), events.end(), stored) != events.end()) return {stored, {}};
  return {std::string(fallback), stored};
}

MiniGamePrefsController::MiniGamePrefsController(std::string prefix, std::span<const std::string_view> events,
                                                 std::string_view fallback)
    : _prefix(std::move(prefix)) {
  const EventChoice choice = ChooseEvent(events, fallback);
  if (!choice.Stale.empty()) {
    engine::LogWarning("the {} scene plays {}: \"{}\" is none of its events", _prefix, choice.Event, choice.Stale);
  }
  // Must be set before the count is read, as it forms the key.
  _currentEvent = choice.Event;
  _eventLevelCount.Set(CompletedEventCount());
}

int MiniGamePrefsController::CompletedEventCount() const {
  return engine::Prefs().GetInt(_currentEvent + std::string(kStageSuffix), 0);
}

void MiniGamePrefsController::SetCompletedEventCount(int count) {
  // A listener that calls CompletedEventCount during this notification still reads the old number,
  // so it should use the published value.
  _eventLevelCount.Set(count);
  engine::Prefs().SetInt(_currentEvent + std::string(kStageSuffix), count);
}

int MiniGamePrefsController::AllCompletedLevels() const {
  return engine::Prefs().GetInt(_prefix + std::string(kCompletedLevels), 0);
}

void MiniGamePrefsController::SetAllCompletedLevels(int count) {
  engine::Prefs().SetInt(_prefix + std::string(kCompletedLevels), count);
}

}  // namespace frame
