/*
 * Assembles the mode's HUD and win screen from controllers and adds two rules to the kit's
 * behaviour. The win screen's unlock test is passed on to the prefs controller, and the home
 * button looks at the hero's health before it leaves. Both answers are worked out when asked, so
 * no copy of the state is held here.
 */
#include "modes/hide_n_seek/hide_n_seek_windows.h"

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
#include "meta/kit/level_counter.h"
#include "modes/hide_n_seek/hide_n_seek_hero.h"
#include "modes/hide_n_seek/hide_n_seek_prefs_controller.h"
#include "modes/hide_n_seek/hide_n_seek_services.h"
#include "world/hud/hp_bar_controller.h"

namespace modes::hide_n_seek {

void HideNSeekHud::AddControllers() {
  AddController<sandbox::ConversationController>();
  AddController<HideNSeekHomeController>();
  AddController<meta::InputController>();
  AddController<world::HpBarController>();
  AddController<meta::ZorbinProgressController>();
}

void WinHideNSeekWindow::AddControllers() {
  AddController<HideNSeekHomeController>();
  AddController<meta::SandboxUnlockController>();
  AddController<EndHideNSeekController>();
  AddController<meta::ZorbinProgressController>();
}

EndHideNSeekController::EndHideNSeekController(HideNSeekPrefsController& prefsController,
                                               frame::IUiSettingsService& uiSettingsService, Camera& camera,
                                               frame::IAudioService& audioService,
                                               meta::SandboxUnlockController& sandboxUnlockController,
                                               const frame::IMiniGameEventsData& miniGameEventsData)
    : CountingEndStageController(prefsController, uiSettingsService, camera, audioService, sandboxUnlockController,
                                 miniGameEventsData),
      _prefsController(prefsController) {}

// Tests the count it is handed, not the stored one. The answer turns false once Unlock has been
// stored, so the win screen has to ask before that.
bool EndHideNSeekController::Unlocks(int count) const { return _prefsController.Unlocks(count); }

void HideNSeekHomeController::OnClickHome() {
  const Ref<HideNSeekPlayerScope> hero = _playerSpawnService.Player();
  // With no hero spawned yet, or a dead one, there is no run to lose, so it leaves unasked. The
  // null test comes first because the health is read through the hero.
  if (!hero || hero->Health().IsDead()) {
    HomeController::OnClickHome();
    return;
  }
  // Confirming runs the kit's own home step; the other callback is empty, so declining changes
  // nothing in the level.
  _conversationController.OnTop();
  _conversationController.Show(
      "退出?", [this] { HomeController::OnClickHome(); }, [] {});
}

void HideNSeekHomeController::OnShow() {
  HomeController::OnShow();
  _conversationController.Hide();
}

}  // namespace modes::hide_n_seek
