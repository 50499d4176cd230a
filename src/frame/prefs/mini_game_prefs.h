#pragma once

// A mode's progress in the player's preferences, as each mode scene keeps it: the event being played (the stored
// "CURRENT_EVENT_NAME", or the mode's own default), the number of stages won in it (under the event's name and
// "_STAGE"), and a count across the whole mode. The kit's win screens and progress strips read it; every mode scene
// registers its own.

#include <span>
#include <string>
#include <string_view>

#include "engine/container/scope.h"
#include "engine/reactive/signal.h"
#include "frame/prefs/player_prefs.h"

namespace frame {

class IMiniGamePrefsController : public engine::Interface {
 public:
  static constexpr std::string_view kStageSuffix = PlayerPrefsConsts::STAGE_SUFFIX;
  static constexpr std::string_view kCompletedLevels = "COMPLETED_LEVELS";

  // The prefix of the mode's own keys, such as "Survival_".
  virtual std::string MiniGameName() const = 0;
  virtual std::string CurrentEvent() const = 0;
  virtual int CompletedEventCount() const = 0;
  // Stores the count and tells OnEventLevelChanged.
  virtual void SetCompletedEventCount(int count) = 0;
  virtual int AllCompletedLevels() const = 0;
  virtual void SetAllCompletedLevels(int count) = 0;
  // The stage count, then each change of it; Changed() gives the changes alone.
  virtual const engine::Property<int>& OnEventLevelChanged() const = 0;
};

// The event a mode scene plays, from the preferences: the stored one when it is one of the mode's, else the default.
struct EventChoice {
  std::string Event;
  // What was stored, when it was none of the mode's events (a name another mode left behind).
  std::string Stale;
};
EventChoice ChooseEvent(std::span<const std::string_view> events, std::string_view fallback);

// A mode's progress over the preferences. The event is chosen once, when the scene's scope is made; a stale one is
// logged and the whole scene plays the default, so that no other event's stage count or unlock is written from here.
class MiniGamePrefsController : public engine::Service, public IMiniGamePrefsController {
 public:
  static constexpr std::string_view CURRENT_EVENT_NAME = PlayerPrefsConsts::CURRENT_EVENT_NAME;

  // `prefix` begins the mode-wide keys; `events` are the mode's own, `fallback` its default.
  MiniGamePrefsController(std::string prefix, std::span<const std::string_view> events, std::string_view fallback);

  std::string MiniGameName() const override { return _prefix; }
  std::string CurrentEvent() const override { return _currentEvent; }
  // The stored stage count of the current event: its wins.
  int CompletedEventCount() const override;
  // Publishes the count, then stores it.
  void SetCompletedEventCount(int count) override;
  int AllCompletedLevels() const override;
  void SetAllCompletedLevels(int count) override;
  const engine::Property<int>& OnEventLevelChanged() const override { return _eventLevelCount; }
  void Dispose() override { _eventLevelCount.Dispose(); }

 private:
  std::string _prefix;
  std::string _currentEvent;
  engine::Property<int> _eventLevelCount;
};

}  // namespace frame
