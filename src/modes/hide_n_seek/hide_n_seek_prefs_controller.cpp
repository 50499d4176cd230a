/*
 * Keys the mode's stored progress by the current event, whose own name holds the reward's lock as
 * an int.
 */
#include "modes/hide_n_seek/hide_n_seek_prefs_controller.h"

#include "engine/platform/preferences.h"
#include "frame/prefs/player_prefs.h"
#include "meta/kit/level_counter.h"

namespace modes::hide_n_seek {

frame::EventChoice ChooseHideNSeekEvent() {
  return frame::ChooseEvent(frame::Consts::HideNSeekEvents, frame::Consts::DEFAULT_HIDENSEEK_EVENT);
}

HideNSeekPrefsController::HideNSeekPrefsController()
    : MiniGamePrefsController("HideNSeek_", frame::Consts::HideNSeekEvents, frame::Consts::DEFAULT_HIDENSEEK_EVENT) {}

// An event never stored reads as 0 and so is still locked; after Unlock, no count returns true.
bool HideNSeekPrefsController::Unlocks(int count) const {
  return count >= meta::kRewardStages && engine::Prefs().GetInt(CurrentEvent(), 0) != 1;
}

void HideNSeekPrefsController::Unlock() { engine::Prefs().SetInt(CurrentEvent(), 1); }

}  // namespace modes::hide_n_seek
