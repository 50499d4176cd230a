#pragma once

// A mode's progress in the player's preferences, as each mode scene keeps it: the event being played (the stored
// "CURRENT_EVENT_NAME", or the mode's own default), the number of stages won in it (under the event's name and
// "_STAGE"), and a count across the whole mode. The kit's win screens and progress strips read it; every mode scene
// registers its own.

#include <string>

#include "engine/container/scope.h"
#include "engine/reactive/signal.h"

namespace frame {

class IMiniGamePrefsController : public engine::Interface {
 public:
  static constexpr std::string_view kStageSuffix = "_STAGE";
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

}  // namespace frame
