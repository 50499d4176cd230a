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

namespace {
constexpr float kConfettiVolume = 0.7f;
constexpr std::string_view kSandboxScene = "Scenes/Sandbox";
}  // namespace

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

void EndHideNSeekController::Start() {
  View->Button->Clicked().Subscribe(*this, [this] { OnClickStage(); });
  _uiSettingsService.OnInvisibleButtons().Subscribe(
      *this, [this](bool invisible) { View->CanvasGroup->SetAlpha(invisible ? 0 : 1); });
}

void EndHideNSeekController::OnShow() {
  if (View->Confetti) View->Confetti.Instantiate({.Parent = &_camera.Self()});
  if (View->ConfettiClip) _audioService.PlayOneShot(View->ConfettiClip, _camera.Self().Position(), kConfettiVolume);
  const int count = _prefsController.CompletedEventCount() + 1;
  _prefsController.SetCompletedEventCount(count);
  if (!_prefsController.Unlocks(count)) return;
  _last = true;
  if (const Ref<Text> label = View->Button->Self().GetInChildren<Text>()) label->SetValue(std::string(kSandboxLabel));
  for (const frame::MiniGameEventInfo& info : _miniGameEventsData.EventInfos) {
    if (info.PrefsKey != _prefsController.CurrentEvent()) continue;
    _sandboxUnlockController.ShowUnlock(info.UnlockDisplayName, "");
    break;
  }
}

// Both ways bypass the scene loader, so no scene change is announced.
void EndHideNSeekController::OnClickStage() {
  World& world = World::Current();
  world.LoadScene(_last ? std::string(kSandboxScene) : world.SceneName());
}

void HideNSeekHomeController::OnClickHome() {
  const Ref<HideNSeekPlayerScope> hero = _playerSpawnService.Player();
  if (!hero || hero->Health().IsDead()) {
    HomeController::OnClickHome();
    return;
  }
  _conversationController.OnTop();
  _conversationController.Show(
      "退出?", [this] { HomeController::OnClickHome(); }, [] {});
}

void HideNSeekHomeController::OnShow() {
  HomeController::OnShow();
  _conversationController.Hide();
}

}  // namespace modes::hide_n_seek
