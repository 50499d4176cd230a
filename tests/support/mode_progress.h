/*
 * Stands in for stored mini-game progress by keeping both counts in memory, with fixed names for
 * the game and the event.
 */
#pragma once

#include <string>

#include "frame/prefs/mini_game_prefs.h"

namespace engine {

// A mode's progress held in memory, playing "Katana_event".
struct ModeProgress final : frame::IMiniGamePrefsController {
  std::string MiniGameName() const override { return "NINJA_"; }
  std::string CurrentEvent() const override { return "Katana_event"; }
  // Count is also the property handed out by OnEventLevelChanged, so the number read and the one
  // observed cannot differ.
  int CompletedEventCount() const override { return Count.Value(); }
  void SetCompletedEventCount(int value) override { Count.Set(value); }
  int AllCompletedLevels() const override { return All; }
  void SetAllCompletedLevels(int value) override { All = value; }
  const Property<int>& OnEventLevelChanged() const override { return Count; }

  Property<int> Count;
  int All = 0;
};

}  // namespace engine
