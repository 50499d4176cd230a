/*
 * Fills the scene's scope in two halves that need each other. ChallengesInstaller offers the scene
 * objects and the services; ChallengesUiInstaller builds the canvas and registers the views and
 * windows on it. The services receive one another through their constructors, across the halves as
 * well: ChallengesGameController takes the LoseController and ChallengesModeReport the
 * LevelCounterController, both registered with the UI.
 */
#include "modes/challenges/challenges_installers.h"

#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "frame/adverts/adv_provider.h"
#include "frame/adverts/adv_services.h"
#include "frame/adverts/adv_window.h"
#include "frame/audio/audio_service.h"
#include "frame/data/level_data.h"
#include "frame/effects/vfx_factory.h"
#include "frame/services/progression.h"
#include "frame/services/scene_loader.h"
#include "frame/services/tickets.h"
#include "frame/services/time_services.h"
#include "frame/settings/graphic_settings.h"
#include "frame/windows/register_ui.h"
#include "meta/kit/end_stage.h"
#include "meta/kit/lose_controller.h"
#include "modes/challenges/challenges_camera.h"
#include "modes/challenges/challenges_controller.h"
#include "modes/challenges/challenges_level.h"
#include "modes/challenges/challenges_mode_report.h"
#include "modes/challenges/challenges_slingshot.h"
#include "modes/challenges/challenges_windows.h"
#include "sandbox/drag/draggable_ray_cast_controller.h"
#include "sandbox/scene/hud_controllers.h"

namespace modes::challenges {

using frame::RegisterUiView;

REGISTER_TYPE(ChallengesInstaller);
// Needs no more than its registration here, since its behaviour comes from DataAssetsInstaller.
REGISTER_TYPE(ChallengesScriptableInstaller);
REGISTER_TYPE(ChallengesUiInstaller);

// All four are required because Install passes them on untested and the services take them by
// reference, such as the camera, path and target in ChallengesCameraController.
void ChallengesInstaller::Describe(engine::Fields& fields) {
  REQUIRED_FIELD(_camera);
  REQUIRED_FIELD(_slingShot);
  REQUIRED_FIELD(_cameraPath);
  REQUIRED_FIELD(_cameraTarget);
}

void ChallengesInstaller::Install(engine::ScopeBuilder& builder) {
  // These four already stand in the scene, so the scope is given the instances; the services below
  // are added by type.
  builder.AddInstance(_camera);
  builder.AddInstance(_slingShot);
  builder.AddInstance(_cameraPath);
  builder.AddInstance(_cameraTarget);
  // The drag falls back to the camera when a touch finds nothing to pull.
  builder.Add<ChallengesCameraController, sandbox::ICameraController>();
  builder.Add<sandbox::DragHandler>();
  builder.Add<sandbox::DraggableRayCastController>();
  // The level's shared state: LevelSpawner fills it, ThrowCharFactory takes the character's
  // template from it, SlingShotProvider the number of throws, and ChallengesGameController listens
  // to its enemy count.
  builder.Add<LevelRepository>();
  builder.Add<LevelSpawner>();
  builder.Add<ThrowCharFactory>();
  // Offered under two interfaces; ChallengesGameController asks for IMiniGameAdvService to show
  // the advert at the win.
  builder.Add<frame::MiniGameAdvService, frame::IMiniGameAdvService, frame::IAdvService>();
  builder.Add<frame::AudioFactory, frame::IAudioFactory>();
  builder.Add<frame::VFXFactory, frame::IVFXFactory>();
  builder.Add<frame::AudioService, frame::IAudioService>();
  builder.Add<ChallengesGameController>();
  builder.Add<SlingShotProvider>();
  builder.Add<ChallengesTutorialService>();
  builder.Add<ChallengesModeReport, frame::IModeReport>();
}

void ChallengesUiInstaller::Describe(engine::Fields& fields) {
  REQUIRED_FIELD(_canvas);
  REQUIRED_FIELD(_home);
  REQUIRED_FIELD(_lastTries);
  REQUIRED_FIELD(_lastEnemies);
  REQUIRED_FIELD(_levelCounter);
  REQUIRED_FIELD(_nextLevel);
  REQUIRED_FIELD(_hand);
  REQUIRED_FIELD(_sandboxUnlock);
  REQUIRED_FIELD(_lose);
  REQUIRED_FIELD(_advView);
}

void ChallengesUiInstaller::Install(engine::ScopeBuilder& builder) {
  // One canvas instance is the parent for the views below, so moving a registration changes what
  // covers what.
  const engine::Ref<engine::SceneObject> canvas = _canvas.Instantiate();
  canvas->SetName("ChallengesCanvas");
  // Drawn in this order, later on top: the HUD, the hand, the end window, the banner, the lose panel.
  RegisterUiView<LastEnemiesController, LastEnemiesView>(builder, _lastEnemies, canvas)->Self().SetName("LastEnemies");
  RegisterUiView<LevelCounterController, meta::LevelCounterView>(builder, _levelCounter, canvas)
      ->Self()
      .SetName("LevelCounter");
  RegisterUiView<LastTriesController, LastTriesView>(builder, _lastTries, canvas)->Self().SetName("LastTries");
  RegisterUiView<ChallengesHandController, ChallengesHandView>(builder, _hand, canvas)->Self().SetName("Hand");
  RegisterUiView<NextLevelController, NextLevelView>(builder, _nextLevel, canvas)->Self().SetName("NextLevel");
  RegisterUiView<sandbox::HomeController, sandbox::HomeView>(builder, _home, canvas)->Self().SetName("HomeButton");
  RegisterUiView<meta::SandboxUnlockController, meta::SandboxUnlockView>(builder, _sandboxUnlock, canvas);
  RegisterUiView<meta::LoseController, meta::LoseView>(builder, _lose, canvas);
  frame::RegisterAdvWindow(builder, _advView, canvas);
  // Windows are known by their type, the same one that ChallengesGameController and
  // ChallengesTutorialService pass to OpenWindow. A new window needs a registration here beside
  // its OpenWindow call.
  frame::RegisterWindow<ChallengesWindow>(builder);
  frame::RegisterWindow<EndLevelWindow>(builder);
  frame::RegisterWindow<ChallengesTutorialWindow>(builder);
  frame::RegisterWindow<LoseChallengesWindow>(builder);
  frame::RegisterWindowsController(builder, frame::UiScope::Local, canvas);
}

}  // namespace modes::challenges
