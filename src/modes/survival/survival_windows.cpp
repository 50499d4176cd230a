/*
 * Puts together the controllers of the HUD and the win window, and gives the home button its
 * question. A click on home pauses a running game and shows the dialog, which either leaves
 * through the base controller or puts the pause back as it was found.
 */
#include "modes/survival/survival_windows.h"

#include "engine/audio/sound_clip.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "frame/audio/audio_service.h"
#include "frame/data/events_data.h"
#include "frame/settings/graphic_settings.h"
#include "meta/kit/input_controller.h"
#include "modes/survival/survival_boosts.h"
#include "modes/survival/survival_charge.h"
#include "modes/survival/survival_crystals.h"
#include "modes/survival/survival_hero.h"
#include "modes/survival/survival_pause.h"
#include "modes/survival/survival_prefs_controller.h"
#include "modes/survival/survival_services.h"
#include "modes/survival/survival_timer.h"
#include "world/hud/hp_bar_controller.h"

namespace modes::survival {

void SurvivalHud::AddControllers() {
  AddController<sandbox::ConversationController>();
  AddController<SurvivalBoostController>();
  AddController<SurvivalHomeController>();
  AddController<SurvivalPauseController>();
  AddController<SurvivalCrystalController>();
  AddController<SurvivalTimerController>();
  AddController<meta::InputController>();
  AddController<world::HpBarController>();
  AddController<SurvivalAttackChargeController>();
}

// The end controller takes the unlock controller in its constructor, so this window needs both.
void WinSurvivalWindow::AddControllers() {
  AddController<SurvivalHomeController>();
  AddController<meta::SandboxUnlockController>();
  AddController<EndSurvivalController>();
}

EndSurvivalController::EndSurvivalController(SurvivalPrefsController& prefsController,
                                             frame::IUiSettingsService& uiSettingsService, Camera& camera,
                                             frame::IAudioService& audioService,
                                             meta::SandboxUnlockController& sandboxUnlockController,
                                             const frame::IMiniGameEventsData& miniGameEventsData)
    : CountingEndStageController(prefsController, uiSettingsService, camera, audioService, sandboxUnlockController,
                                 miniGameEventsData) {}

void SurvivalHomeController::OnClickHome() {
  const Ref<SurvivalPlayerScope> hero = _playerSpawnService.Player();
  // With no hero, or a dead one, there is no run to lose, so neither pause nor question comes
  // first.
  if (!hero || hero->Health().IsDead()) {
    HomeController::OnClickHome();
    return;
  }
  // Kept by value for the dialog's second callback. The same Pause call serves to pause and to
  // resume, so the status is compared before each use: a run already paused when home was clicked
  // stays paused after the dialog closes.
  const bool wasPaused = _pauseService.PauseStatus();
  if (!wasPaused) _pauseService.Pause(false);
  _conversationController.OnTop();
  _conversationController.Show(
      "退出?", [this] { HomeController::OnClickHome(); },
      [this, wasPaused] {
        if (_pauseService.PauseStatus() != wasPaused) _pauseService.Pause(false);
      });
}

// A question left open from an earlier showing is put away here.
void SurvivalHomeController::OnShow() {
  HomeController::OnShow();
  _conversationController.Hide();
}

}  // namespace modes::survival
