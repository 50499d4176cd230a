/*
 * Fills the scene's scope in two halves: one installer binds the camera and the services, the
 * other makes the canvas and registers the views and windows on it. Each Describe declares the
 * scene references and templates that its Install then uses, so a missing one shows up in the
 * content checks before anything is built. The halves depend on each other, since the mode report
 * bound with the services takes the strip controller that comes with the views. Both belong in the
 * same scope.
 */
#include "modes/hide_n_seek/hide_n_seek_installers.h"

#include "engine/content/fields.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "frame/adverts/adv_provider.h"
#include "frame/adverts/adv_services.h"
#include "frame/adverts/adv_window.h"
#include "frame/audio/audio_service.h"
#include "frame/data/events_data.h"
#include "frame/effects/vfx_factory.h"
#include "frame/services/analytics.h"
#include "frame/services/scene_loader.h"
#include "frame/services/tickets.h"
#include "frame/services/time_services.h"
#include "frame/settings/graphic_settings.h"
#include "frame/windows/register_ui.h"
#include "meta/kit/end_stage.h"
#include "meta/kit/level_counter.h"
#include "meta/kit/lose_controller.h"
#include "modes/hide_n_seek/hide_n_seek_alarm.h"
#include "modes/hide_n_seek/hide_n_seek_level.h"
#include "modes/hide_n_seek/hide_n_seek_mode_report.h"
#include "modes/hide_n_seek/hide_n_seek_prefs_controller.h"
#include "modes/hide_n_seek/hide_n_seek_services.h"
#include "modes/hide_n_seek/hide_n_seek_windows.h"
#include "sandbox/scene/hud_controllers.h"
#include "world/hud/hp_bar_controller.h"

namespace modes::hide_n_seek {

using frame::RegisterUiView;

REGISTER_TYPE(HideNSeekInstaller);
// Registration is all this installer needs here, as its base class does the installing.
REGISTER_TYPE(HideNSeekScriptableInstaller);
REGISTER_TYPE(HideNSeekUiInstaller);

namespace {
// The thumb controls are chosen by this event when none is stored, unlike the level, which plays the mode's own.
constexpr std::string_view kInputViewEvent = "TitanGlimbo_event";
}  // namespace

void HideNSeekInstaller::Describe(engine::Fields& fields) { REQUIRED_FIELD(_camera); }

void HideNSeekInstaller::Install(engine::ScopeBuilder& builder) {
  // The camera already stands in the scene, so the scope is handed that instance and makes none of
  // its own.
  builder.AddInstance(_camera);
  builder.Add<frame::MiniGameAdvService, frame::IMiniGameAdvService, frame::IAdvService>();
  builder.Add<HideNSeekPrefsController, frame::IMiniGamePrefsController>();
  builder.Add<HideNSeekInitialize>();
  builder.Add<frame::AudioService, frame::IAudioService>();
  builder.Add<frame::AudioFactory, frame::IAudioFactory>();
  builder.Add<HideNSeekPlayerSpawnService, IHideNSeekPlayerSpawnService>();
  // The mode report asks for this class, KeyCardService and AlarmService by their concrete types,
  // so putting another class behind one of these interfaces means changing the report's
  // constructor too.
  builder.Add<HideNSeekLevelService, IHideNSeekLevelService>();
  builder.Add<KeyCardService, IKeyCardService>();
  builder.Add<AlarmService, IAlarmService>();
  builder.Add<HideNSeekWinService, IHideNSeekWinService>();
  builder.Add<frame::VFXFactory, frame::IVFXFactory>();
  builder.Add<HideNSeekModeReport, frame::IModeReport>();
}

void HideNSeekUiInstaller::Describe(engine::Fields& fields) {
  REQUIRED_FIELD(_canvas);
  REQUIRED_FIELD(_endStage);
  REQUIRED_FIELD(_hpBars);
  REQUIRED_FIELD(_lose);
  REQUIRED_FIELD(_sandboxUnlock);
  REQUIRED_FIELD(_conversation);
  REQUIRED_FIELD(_home);
  REQUIRED_FIELD(_levelCounter);
  REQUIRED_FIELD(_advView);
  REQUIRED_FIELD(_inputViews);
  // Install dereferences the view chosen from this list, so there must be at least one to choose
  // from.
  fields.Check(!_inputViews.empty(), "the level has thumb controls");
}

void HideNSeekUiInstaller::Install(engine::ScopeBuilder& builder) {
  // One canvas is the parent of every view below and goes to the windows controller as well, so it
  // has to exist before the first registration.
  const engine::Ref<engine::SceneObject> canvas = _canvas.Instantiate();
  canvas->SetName("HideNSeekCanvas");
  // Read once, while the scope is built: a change of the stored event reaches the thumb controls
  // only when this scene's scope is built again.
  const std::string inputEvent =
      engine::Prefs().GetString(frame::MiniGamePrefsController::CURRENT_EVENT_NAME, std::string(kInputViewEvent));
  // Drawn in this order, later on top: the bars under everything, the dialog over the HUD, the panels over all.
  RegisterUiView<world::HpBarController, world::HpBarView>(builder, _hpBars, canvas);
  RegisterUiView<meta::InputController, meta::InputView>(builder, *meta::ChooseInputView(_inputViews, inputEvent),
                                                         canvas);
  RegisterUiView<meta::ZorbinProgressController, meta::LevelCounterView>(builder, _levelCounter, canvas)
      ->Self()
      .SetName("LevelCounter");
  // The third type offers the mode's own controller as sandbox::HomeController too, for code that
  // knows only the sandbox type.
  RegisterUiView<HideNSeekHomeController, sandbox::HomeView, sandbox::HomeController>(builder, _home, canvas)
      ->Self()
      .SetName("HomeButton");
  RegisterUiView<EndHideNSeekController, meta::EndStageView>(builder, _endStage, canvas);
  RegisterUiView<meta::SandboxUnlockController, meta::SandboxUnlockView>(builder, _sandboxUnlock, canvas);
  RegisterUiView<meta::LoseController, meta::LoseView>(builder, _lose, canvas);
  RegisterUiView<sandbox::ConversationController, sandbox::ConversationView>(builder, _conversation, canvas);
  frame::RegisterAdvWindow(builder, _advView, canvas);
  // The windows are registered by type alone, with neither template nor canvas; the canvas goes to
  // their controller, which is local to this scope.
  frame::RegisterWindow<HideNSeekHud>(builder);
  frame::RegisterWindow<WinHideNSeekWindow>(builder);
  frame::RegisterWindow<LoseHideNSeekWindow>(builder);
  frame::RegisterWindowsController(builder, frame::UiScope::Local, canvas);
}

}  // namespace modes::hide_n_seek
