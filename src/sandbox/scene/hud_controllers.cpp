/*
 * Binds the HUD's small views to their behaviour. The home and restart controllers subscribe to
 * their button when shown and drop the subscription when hidden, while the dialog subscribes once
 * at start and is then only switched on and off. The sandbox variants override the click handler
 * and hand the base handler to the shared dialog, so leaving or clearing the scene waits for its
 * submit button.
 */
#include "sandbox/scene/hud_controllers.h"

#include "engine/content/fields.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "frame/prefs/player_prefs.h"
#include "frame/services/scene_loader.h"
#include "frame/services/time_services.h"
#include "frame/settings/graphic_settings.h"

namespace sandbox {

REGISTER_TYPE(ConversationView);
REGISTER_TYPE(HomeView);
REGISTER_TYPE(RestartView);
REGISTER_TYPE(ShootingLineView);
REGISTER_TYPE(UnlockHolderView);

namespace {

// In front of every sibling.
constexpr int kTopSibling = 1000;

}  // namespace

void ConversationView::Describe(Fields& fields) {
  REQUIRED_FIELD(DialogText);
  REQUIRED_FIELD(Close);
  REQUIRED_FIELD(Submit);
}

void ConversationController::Start() {
  View->Submit->Clicked().Subscribe(_clicks, [this] { OnSubmit(); });
  View->Close->Clicked().Subscribe(_clicks, [this] { OnClose(); });
  View->Self().SetActive(false);
}

void ConversationController::Show(const std::string& text, std::function<void()> action,
                                  std::function<void()> fallbackAction) {
  // The action below is replaced on every call, even by an empty one, in which case submit does
  // nothing.
  if (!text.empty()) View->DialogText->SetValue(text);
  _action = std::move(action);
  if (fallbackAction) _fallbackAction = std::move(fallbackAction);
  View->Self().SetActive(true);
}

void ConversationController::Hide() { View->Self().SetActive(false); }

void ConversationController::OnTop() { View->Self().SetSiblingIndex(kTopSibling); }

// False as well while there is no view, so it can be asked before the dialog is built.
bool ConversationController::IsOpen() const { return View && View->Self().IsActiveSelf(); }

void ConversationController::OnSubmit() {
  // A copy: the action may show the dialog again with another one.
  if (const std::function<void()> action = _action) action();
}

void ConversationController::OnClose() {
  View->Self().SetActive(false);
  _action = {};
  // The exchange empties the field before the call, so a fallback that shows the dialog again with
  // a new fallback does not lose it. The dialog is hidden first for the same reason: what the
  // fallback opens stays open.
  if (const std::function<void()> fallback = std::exchange(_fallbackAction, {})) fallback();
}

void HomeView::Describe(Fields& fields) {
  REQUIRED_FIELD(Button);
  REQUIRED_FIELD(CanvasGroup);
  FIELD(TargetScene);
  FIELD(Home);
  FIELD(Back);
  FIELD(Dynamic);
}

void HomeController::SetParent(Ref<SceneObject> parent) { View->SetParent(parent); }

void HomeController::OnShow() {
  // Ends what an earlier show subscribed; without it, two shows in a row would make one click run
  // the handler twice.
  _disposable.EndActivities();
  View->Button->Clicked().Subscribe(_disposable, [this] { OnClickHome(); });
  _uiSettingsService.OnInvisibleButtons().Subscribe(
      _disposable, [this](bool invisible) { View->CanvasGroup->SetAlpha(invisible ? 0 : 1); });
  if (View->Dynamic) {
    if (const Ref<Icon> icon = View->Button->Self().GetInChildren<Icon>()) {
      // The icon is chosen at each show: home if the last scene was the main one, the back arrow
      // for any other.
      icon->SetGlyph(_loaderService.LastScene() == frame::ISceneLoaderService::kMain ? View->Home : View->Back);
    }
  }
}

void HomeController::OnClickHome() {
  if (View->Dynamic) {
    _loaderService.LoadLastScene();
  } else {
    _loaderService.LoadScene(View->TargetScene);
  }
}

void SandboxHomeController::OnClickHome() {
  // The base handler is named in full: a plain virtual call would land here again and only reopen
  // the dialog.
  _conversationController.Show("退出沙盒?", [this] { HomeController::OnClickHome(); });
}

void RestartView::Describe(Fields& fields) { REQUIRED_FIELD(Button); }

void RestartController::SetParent(Ref<SceneObject> parent) { View->SetParent(parent); }

void RestartController::OnShow() {
  _disposable.EndActivities();
  View->Button->Clicked().Subscribe(_disposable, [this] { OnClickRestart(); });
}

void RestartController::OnClickRestart() {
  // Stored before the load is requested, and in the preferences, because this controller's own
  // state does not carry over to the reloaded scene.
  Prefs().SetInt(frame::Consts::AUTO_SAVE_KEY, 1);
  World& world = World::Current();
  world.LoadScene(world.SceneName());
  (void)_timeScaleService.SmoothScaleChange(1);
}

void SandBoxRestartController::OnClickRestart() {
  _conversationController.Show("清除场景?", [this] { RestartController::OnClickRestart(); });
}

void ShootingLineView::Describe(Fields& fields) { REQUIRED_FIELD(Line); }

void ShootingLineController::OnShow() { View->Self().SetActive(false); }

void ShootingLineController::UpdateLine(float amount) { View->Line->SetFillAmount(amount); }

void ShootingLineController::Show(float amount) {
  // The fill is set before the object is switched on, so the line does not appear with the amount
  // of the previous aim.
  UpdateLine(amount);
  View->Self().SetActive(true);
}

void ShootingLineController::Hide() {
  if (View) View->Self().SetActive(false);
}

}  // namespace sandbox
