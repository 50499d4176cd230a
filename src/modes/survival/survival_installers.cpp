/*
 * Fills the survival scene's scope from two sides: one installer registers the scene objects and
 * the run's services, the other creates the canvas, puts the views on it and registers their
 * controllers and windows. The two depend on each other: the pause service takes the pause and
 * conversation controllers, and the mode report takes the health bar, crystal and boost
 * controllers, so a scope with the services needs the UI side too. References and templates are
 * required fields, so both Install methods use them without testing them.
 */
#include "modes/survival/survival_installers.h"

#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "frame/adverts/adv_provider.h"
#include "frame/adverts/adv_services.h"
#include "frame/audio/audio_service.h"
#include "frame/data/events_data.h"
#include "frame/effects/vfx_factory.h"
#include "frame/services/scene_loader.h"
#include "frame/services/tickets.h"
#include "frame/services/time_services.h"
#include "frame/settings/graphic_settings.h"
#include "frame/windows/register_ui.h"
#include "meta/kit/end_stage.h"
#include "meta/kit/lose_controller.h"
#include "modes/survival/survival_boosts.h"
#include "modes/survival/survival_charge.h"
#include "modes/survival/survival_crowd.h"
#include "modes/survival/survival_crystals.h"
#include "modes/survival/survival_drops.h"
#include "modes/survival/survival_endless.h"
#include "modes/survival/survival_enemy_factory.h"
#include "modes/survival/survival_level.h"
#include "modes/survival/survival_mode_report.h"
#include "modes/survival/survival_pause.h"
#include "modes/survival/survival_prefs_controller.h"
#include "modes/survival/survival_projectiles.h"
#include "modes/survival/survival_repository.h"
#include "modes/survival/survival_services.h"
#include "modes/survival/survival_spawner.h"
#include "modes/survival/survival_timer.h"
#include "modes/survival/survival_windows.h"
#include "sandbox/scene/hud_controllers.h"
#include "world/hud/hp_bar_controller.h"

namespace modes::survival {

using frame::RegisterUiView;

REGISTER_TYPE(SurvivalInstaller);
REGISTER_TYPE(SurvivalScriptableInstaller);
REGISTER_TYPE(SurvivalUiInstaller);

void SurvivalInstaller::Describe(engine::Fields& fields) {
  REQUIRED_FIELD(_camera);
  REQUIRED_FIELD(_environment);
  REQUIRED_FIELD(_survivalDrop);
}

// The camera and the environment already exist in the scene, so they go in as instances; the rest
// go in as types for the scope to build. The types after the first in an Add are the interfaces it
// is offered under, and a class with none, such as SurvivalEnemySpawner, is asked for by its own
// type. Keep the order of the lines when adding a service, since services start in it.
void SurvivalInstaller::Install(engine::ScopeBuilder& builder) {
  builder.AddInstance(_camera);
  builder.AddInstance(_environment);
  // One advert service under both interfaces, so code that asks just for IAdvService gets the mini
  // game's.
  builder.Add<frame::MiniGameAdvService, frame::IMiniGameAdvService, frame::IAdvService>();
  builder.Add<SurvivalPrefsController>();
  builder.Add<SurvivalInitialize>();
  builder.Add<frame::AudioService, frame::IAudioService>();
  builder.Add<frame::AudioFactory, frame::IAudioFactory>();
  builder.Add<SurvivalLevelService, ISurvivalLevelService>();
  builder.Add<SurvivalPlayerSpawnService, ISurvivalPlayerSpawnService>();
  builder.Add<SurvivalEnemySpawner>();
  builder.Add<SurvivalRepository, ISurvivalRepository>();
  // SurvivalModeReport takes this one by its concrete class, as it does the enemies' control and
  // the boost service, so swapping the implementation here means changing the report as well.
  builder.Add<SurvivalEndlessTeleportService, IEndlessTeleportService>();
  builder.Add<SurvivalEnemiesControlService>();
  builder.Add<SurvivalPhysicService, ISurvivalPhysicService>();
  builder.Add<SurvivalEnemyFactory, ISurvivalEnemyFactory>();
  // Its constructor needs SurvivalPauseController and sandbox::ConversationController, which
  // SurvivalUiInstaller registers.
  builder.Add<SurvivalPauseService, ISurvivalPauseService>();
  builder.Add<SurvivalTimerService, ISurvivalTimerService>();
  builder.Add<SurvivalCrystalService, ISurvivalCrystalService>();
  builder.Add<SurvivalBoostService, ISurvivalBoostService>();
  builder.Add<ProjectileFactory, IProjectileFactory>();
  // The factory gets the crystal's template together with its registration, as the template comes
  // from this installer's own content.
  builder.Add<DropsFactory, IDropsFactory>(_survivalDrop);
  builder.Add<frame::VFXFactory, frame::IVFXFactory>();
  builder.Add<SurvivalModeReport, frame::IModeReport>();
}

void SurvivalUiInstaller::Describe(engine::Fields& fields) {
  REQUIRED_FIELD(_canvas);
  REQUIRED_FIELD(_endStage);
  REQUIRED_FIELD(_hpBars);
  REQUIRED_FIELD(_home);
  REQUIRED_FIELD(_lose);
  REQUIRED_FIELD(_sandboxUnlock);
  REQUIRED_FIELD(_pause);
  REQUIRED_FIELD(_timer);
  REQUIRED_FIELD(_conversation);
  REQUIRED_FIELD(_inputViews);
  REQUIRED_FIELD(_charge);
  REQUIRED_FIELD(_boost);
  REQUIRED_FIELD(_crystals);
  // Install dereferences what ChooseInputView picks from this list, so there has to be at least
  // one entry to pick.
  fields.Check(!_inputViews.empty(), "the arena has thumb controls");
}

void SurvivalUiInstaller::Install(engine::ScopeBuilder& builder) {
  // The canvas is created here, during the install, because each view registered below is given it
  // as its parent.
  const engine::Ref<engine::SceneObject> canvas = _canvas.Instantiate();
  canvas->SetName("SurvivalCanvas");
  // Drawn in this order, later on top: the bars under everything, the dialog over the HUD, the panels over all.
  RegisterUiView<world::HpBarController, world::HpBarView>(builder, _hpBars, canvas);
  // Moving one of these registrations changes what covers what on the screen.
  RegisterUiView<SurvivalAttackChargeController, SurvivalAttackChargeView>(builder, _charge, canvas);
  // The event is read again here, before the prefs controller exists; it makes the same choice.
  RegisterUiView<meta::InputController, meta::InputView>(
      builder, *meta::ChooseInputView(_inputViews, ChooseSurvivalEvent().Event), canvas);
  // The registration hands back the view, so its scene object can be given a fixed name on the
  // spot.
  RegisterUiView<SurvivalTimerController, SurvivalTimerView>(builder, _timer, canvas)->Self().SetName("Timer");
  RegisterUiView<SurvivalCrystalController, SurvivalCrystalView>(builder, _crystals, canvas)
      ->Self()
      .SetName("Crystals");
  RegisterUiView<SurvivalPauseController, SurvivalPauseView>(builder, _pause, canvas)->Self().SetName("Pause");
  // The extra type offers this controller as sandbox::HomeController too, for code that knows only
  // the sandbox's home button.
  RegisterUiView<SurvivalHomeController, sandbox::HomeView, sandbox::HomeController>(builder, _home, canvas)
      ->Self()
      .SetName("HomeButton");
  RegisterUiView<SurvivalBoostController, SurvivalBoostView>(builder, _boost, canvas)->Self().SetName("Upgrades");
  // From here on come the panels that may cover the HUD; a new HUD element belongs above this
  // line, or it would be drawn over them.
  RegisterUiView<EndSurvivalController, meta::EndStageView>(builder, _endStage, canvas);
  RegisterUiView<meta::SandboxUnlockController, meta::SandboxUnlockView>(builder, _sandboxUnlock, canvas);
  RegisterUiView<meta::LoseController, meta::LoseView>(builder, _lose, canvas);
  RegisterUiView<sandbox::ConversationController, sandbox::ConversationView>(builder, _conversation, canvas);
  frame::RegisterWindow<SurvivalHud>(builder);
  frame::RegisterWindow<WinSurvivalWindow>(builder);
  frame::RegisterWindow<LoseSurvivalWindow>(builder);
  // Comes after the three windows and gets the same canvas as the views.
  frame::RegisterWindowsController(builder, frame::UiScope::Local, canvas);
}

}  // namespace modes::survival
