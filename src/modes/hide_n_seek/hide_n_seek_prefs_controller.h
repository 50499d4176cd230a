#pragma once

// The hide-and-seek mode's progress in the player's preferences: its one event ("ZorbinDj_event"), the levels won in
// it, which choose the next level (count mod 5) and fill the strip, and the mode's count of completed levels. A stale
// "CURRENT_EVENT_NAME" from another mode is logged once and the mode's event is played.

#include "frame/prefs/mini_game_prefs.h"

namespace modes::hide_n_seek {

// The mode's name in its progression events, its revive's advert and ticket, and its report.
inline constexpr std::string_view kModeName = "HideNSeek";

frame::EventChoice ChooseHideNSeekEvent();

class HideNSeekPrefsController final : public frame::MiniGamePrefsController {
 public:
  HideNSeekPrefsController();

  // Whether a win that brings the stage count to `count` unlocks the event's reward: at the kit's reward stage or
  // past it, while the event's own int preference is not 1 yet.
  bool Unlocks(int count) const;
  // Sets the event's own int preference to 1, which shows its reward in the sandbox's inventory.
  void Unlock();
};

}  // namespace modes::hide_n_seek
