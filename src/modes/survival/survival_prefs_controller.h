#pragma once

// The survival mode's progress in the player's preferences: which event is played, how often it was won, and the
// mode's count of completed levels.
//
// The event is read once, when the scene's scope is made. A "CURRENT_EVENT_NAME" that is none of the survival events
// (a name another mode left behind) is logged once and the whole scene plays the default event, so that no other
// event's stage count or unlock is ever written from here.

#include <string>

#include "engine/container/scope.h"
#include "engine/reactive/signal.h"
#include "frame/prefs/mini_game_prefs.h"

namespace modes::survival {

using namespace engine;

// The event a survival scene plays, from the preferences; the default when none or another mode's is stored.
struct SurvivalEventChoice {
  std::string Event;
  // What was stored, when it was not a survival event.
  std::string Stale;
};
SurvivalEventChoice ChooseSurvivalEvent();

class SurvivalPrefsController final : public Service, public frame::IMiniGamePrefsController {
 public:
  static constexpr std::string_view CURRENT_EVENT_NAME = "CURRENT_EVENT_NAME";

  SurvivalPrefsController();

  std::string MiniGameName() const override { return "Survival_"; }
  std::string CurrentEvent() const override { return _currentEvent; }
  // The stored stage count of the current event: its won runs.
  int CompletedEventCount() const override;
  // Publishes the count, then stores it.
  void SetCompletedEventCount(int count) override;
  int AllCompletedLevels() const override;
  void SetAllCompletedLevels(int count) override;
  const Property<int>& OnEventLevelChanged() const override { return _eventLevelCount; }
  void Dispose() override { _eventLevelCount.Dispose(); }

 private:
  std::string _currentEvent;
  Property<int> _eventLevelCount;
};

}  // namespace modes::survival
