/*
 * Ties the shared event choice to the survival events and their default.
 */
#include "modes/survival/survival_prefs_controller.h"

#include "frame/prefs/player_prefs.h"

namespace modes::survival {

frame::EventChoice ChooseSurvivalEvent() {
  return frame::ChooseEvent(frame::Consts::SurvivalEvents, frame::Consts::DEFAULT_SURVIVAL_EVENT);
}

// Uses the same list and default as ChooseSurvivalEvent; change both together, or the controls
// could be picked for another event.
SurvivalPrefsController::SurvivalPrefsController()
    : MiniGamePrefsController("Survival_", frame::Consts::SurvivalEvents, frame::Consts::DEFAULT_SURVIVAL_EVENT) {}

}  // namespace modes::survival
