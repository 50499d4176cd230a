#pragma once

// The survival mode's progress in the player's preferences: which event is played, how often it was won, and the
// mode's count of completed levels, under the prefix "Survival_".
//
// The event is read once, when the scene's scope is made. A "CURRENT_EVENT_NAME" that is none of the survival events
// (a name another mode left behind) is logged once and the whole scene plays the default event, so that no other
// event's stage count or unlock is ever written from here.

#include "frame/prefs/mini_game_prefs.h"

namespace modes::survival {

// The mode's name in its progression events, its revive's advert and ticket, and its report.
inline constexpr std::string_view kModeName = "Survival";

// The event a survival scene plays, from the preferences; the default when none or another mode's is stored.
frame::EventChoice ChooseSurvivalEvent();

class SurvivalPrefsController final : public frame::MiniGamePrefsController {
 public:
  SurvivalPrefsController();
};

}  // namespace modes::survival
