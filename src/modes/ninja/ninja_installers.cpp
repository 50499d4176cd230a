/*
 * Two installers fill the blade scene's scope from the fields they require in Describe. One adds
 * the play services, most of them under an interface too, and hands over the scene's blade and
 * camera. The other makes the canvas, registers the view and controller pairs on it, and then
 * registers the windows. The windows find their controllers by type, so what NinjaHUD and
 * NinjaWinWindow name in AddControllers is what is registered here.
 */
#include "modes/ninja/ninja_installers.h"

#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "frame/adverts/adv_provider.h"
#include "frame/adverts/adv_services.h"
#include "frame/adverts/adv_window.h"
#include "frame/audio/audio_service.h"
#include "frame/services/scene_loader.h"
#include "frame/services/tickets.h"
#include "frame/services/time_services.h"
#include "frame/settings/graphic_settings.h"
#include "frame/windows/register_ui.h"
#include "meta/kit/end_stage.h"
#include "meta/kit/level_counter.h"
#include "meta/kit/lose_controller.h"
#include "modes/ninja/ninja_flow.h"
#include "modes/ninja/ninja_heads.h"
#include "modes/ninja/ninja_knife.h"
#include "modes/ninja/ninja_level.h"
#include "modes/ninja/ninja_mode_report.h"
#include "modes/ninja/ninja_play.h"
#include "modes/ninja/ninja_windows.h"
#include "sandbox/scene/hud_controllers.h"

namespace modes::ninja {

using frame::RegisterUiView;

REGISTER_TYPE(NinjaInstaller);
REGISTER_TYPE(NinjaScriptableInstaller);
REGISTER_TYPE(NinjaUiInstaller);

void NinjaInstaller::Describe(engine::Fields& fields) {
  REQUIRED_FIELD(_knife);
  REQUIRED_FIELD(_camera);
}

void NinjaInstaller::Install(engine::ScopeBuilder& builder) {
  builder.Add<KnifeController>();
  // Consumers ask for either type: LastHitCountController takes ICutController, while
  // NinjaModeReport takes the class itself for its tallies.
  builder.Add<CutController, ICutController>();
  builder.Add<NinjaInitialize>();
  builder.Add<NinjaLevelFactory, INinjaLevelFactory>();
  builder.Add<HeadFactory, IHeadFactory>();
  builder.Add<frame::MiniGameAdvService, frame::IMiniGameAdvService, frame::IAdvService>();
  builder.Add<NinjaEndLevelService>();
  builder.Add<NinjaHealthController, INinjaHealthController>();
  builder.Add<BallsController>();
  // NinjaLevelFactory picks the level entry from the wins counted behind this interface.
  builder.Add<NinjaGamePrefsController, frame::IMiniGamePrefsController>();
  builder.Add<frame::AudioService, frame::IAudioService>();
  builder.Add<frame::AudioFactory, frame::IAudioFactory>();
  builder.Add<NinjaModeReport, frame::IModeReport>();
  // These two come from the scene instead of being made by the scope. KnifeController and
  // CutController ask for both in their constructors, so leaving either out breaks those services.
  builder.AddInstance(_knife);
  builder.AddInstance(_camera);
}

void NinjaUiInstaller::Describe(engine::Fields& fields) {
  REQUIRED_FIELD(_canvas);
  REQUIRED_FIELD(_home);
  REQUIRED_FIELD(_health);
  REQUIRED_FIELD(_lastHitCount);
  REQUIRED_FIELD(_levelCounter);
  REQUIRED_FIELD(_lose);
  REQUIRED_FIELD(_sandboxUnlock);
  REQUIRED_FIELD(_endStage);
  REQUIRED_FIELD(_adv);
}

void NinjaUiInstaller::Install(engine::ScopeBuilder& builder) {
  // The canvas has to exist before the registrations below, which take it as the parent of their
  // views.
  const engine::Ref<engine::SceneObject> canvas = _canvas.Instantiate();
  canvas->SetName("NinjaCanvas");
  // Drawn in this order, later on top: the HUD's pieces, then the win screen and its banner, then the lose panel.
  RegisterUiView<sandbox::HomeController, sandbox::HomeView>(builder, _home, canvas)->Self().SetName("HomeButton");
  RegisterUiView<NinjaUIHealthController, NinjaHealthView>(builder, _health, canvas);
  RegisterUiView<LastHitCountController, LastHitCountView>(builder, _lastHitCount, canvas);
  RegisterUiView<meta::LevelProgressController, meta::LevelCounterView>(builder, _levelCounter, canvas);
  RegisterUiView<meta::EndMiniGameLevelController, meta::EndStageView>(builder, _endStage, canvas);
  RegisterUiView<meta::SandboxUnlockController, meta::SandboxUnlockView>(builder, _sandboxUnlock, canvas);
  RegisterUiView<meta::LoseController, meta::LoseView>(builder, _lose, canvas);
  // NinjaHUD and NinjaWinWindow both name HomeController, which is registered once above. A
  // controller newly added to a window needs its own view registration here as well.
  frame::RegisterWindow<NinjaHUD>(builder);
  frame::RegisterWindow<LoseNinjaWindow>(builder);
  frame::RegisterWindow<NinjaWinWindow>(builder);
  frame::RegisterAdvWindow(builder, _adv, canvas);
  frame::RegisterWindowsController(builder, frame::UiScope::Local, canvas);
}

}  // namespace modes::ninja
