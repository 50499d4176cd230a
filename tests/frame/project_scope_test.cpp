/*
 * The shipped project object is booted here, and the services in its scope are checked together.
 * The tests instantiate the project template, load scenes through the world and run frames so that
 * the loads complete, then query the scope found on the project object. They cover the state after
 * boot, the windows that outlive scene changes, and pausing when focus is lost.
 */
#include "engine/container/scope_root.h"
#include "engine/platform/preferences.h"
#include "engine/scene/scene_graph.h"
#include "frame/adverts/adv_provider.h"
#include "frame/events/event_element_controller.h"
#include "frame/services/scene_loader.h"
#include "frame/services/tickets.h"
#include "frame/services/time_services.h"
#include "frame/settings/game_setting.h"
#include "frame/settings/graphic_settings.h"
#include "frame/windows/windows_controller.h"
#include "support/world_test.h"

namespace frame {
namespace {

class ProjectScope : public WorldTest {
 protected:
  Scope& Boot() {
    const Ref<SceneObject> project = Template("app/project").Instantiate();
    World::Current().LoadScene("Yard");
    RunFrames(2);
    // The reference stays good only while the project object lives, which scene loads do not end.
    return *ScopeOn(project);
  }
};

TEST_F(ProjectScope, BootsIntoTheFirstSceneWithEveryServiceInPlace) {
  // Set before booting, so that the zero read at the end proves the boot cleared it.
  Prefs().SetInt("AUTO_SAVE_DATA", 1);
  Scope& scope = Boot();
  EXPECT_EQ(World::Current().SceneName(), "Yard");
  // The shipped game runs over the local advert network.
  EXPECT_TRUE(scope.Find<IAdvProvider>().As<MediatorAdvProvider>());
  EXPECT_EQ(scope.Get<ITicketService>().TicketCountChanged().Value(), 0);
  EXPECT_FALSE(scope.Get<IPauseService>().IsPaused());
  EXPECT_EQ(scope.Get<ITimeScaleService>().TimeScale().Value(), 1);
  // The scene was loaded through the world directly, not through this service, whose last scene
  // reads Main.
  EXPECT_EQ(scope.Get<ISceneLoaderService>().LastScene(), "Main");
  // The events of the modes that are in, by key: the survival arena's three, the hideout's and the blade mode's.
  std::vector<std::string> events;
  for (const auto& [key, controller] : scope.Get<IEventsService>().EventElementControllers()) events.push_back(key);
  // The order matters in this comparison. Keys ascend by character code, where the underscore
  // follows capital letters, so Titan_event comes after TitanHollin_event.
  EXPECT_EQ(events, (std::vector<std::string>{"Katana_event", "TitanGlimbo_event", "TitanHollin_event", "Titan_event",
                                              "ZorbinDj_event"}));
  const auto& settings = scope.Get<ISettingsManager>();
  EXPECT_GT(settings.GetValue<int>("MAIN_SETTING", "CHARACTER_MAX_COUNT", GameSetting::ParameterType::Int), 0);
  // Only has to return without throwing; the result is not looked at.
  scope.Get<IGraphicSettingsService>().ActiveSetting();
  // The next sandbox start loads its autosave.
  EXPECT_EQ(Prefs().GetInt("AUTO_SAVE_DATA"), 0);
}

TEST_F(ProjectScope, ItsLayerOfWindowsLivesAcrossScenes) {
  const Ref<SceneObject> project = Template("app/project").Instantiate();
  RunFrames(1);
  const Ref<WindowsController> windows = ScopeOn(project)->Find<IWindowsController>().As<WindowsController>();
  ASSERT_TRUE(windows);
  EXPECT_EQ(windows->Scope(), UiScope::Project);
  Ref<SceneObject> canvas;
  for (SceneObject* root : World::Current().Graph().Roots()) {
    // Kept as a Ref, which goes empty if a scene load destroys the canvas, so the checks below can
    // detect that.
    if (root->Name() == "ProjectCanvas") canvas = root;
  }
  ASSERT_TRUE(canvas);
  for (const std::string scene : {"Yard", "Main", "Yard"}) {
    World::Current().LoadScene(scene);
    RunFrames(2);
    ASSERT_EQ(World::Current().SceneName(), scene);
    EXPECT_TRUE(canvas) << "after " << scene;
    EXPECT_TRUE(windows) << "after " << scene;
  }
}

TEST_F(ProjectScope, LosingFocusPausesAndRegainingItRestoresTheSpeedThatHeld) {
  Scope& scope = Boot();
  // Speed 0 is the telling case: regaining focus must bring back the speed that held, not 1. The
  // game then stands still although the pause flag is cleared.
  for (const float speed : {2.0f, 0.0f}) {
    (void)scope.Get<ITimeScaleService>().SmoothScaleChange(speed);
    // The speed changes gradually and must have arrived before focus is lost, or a value in
    // between would be the one restored.
    RunFor(0.5f);
    ASSERT_EQ(Time().Scale(), speed);
    scope.Get<AppFocus>().Tell(false);
    EXPECT_EQ(Time().Scale(), 0);
    EXPECT_TRUE(scope.Get<IPauseService>().IsPaused());
    scope.Get<AppFocus>().Tell(true);
    EXPECT_EQ(Time().Scale(), speed) << "at speed " << speed;
    EXPECT_FALSE(scope.Get<IPauseService>().IsPaused());
  }
}

}  // namespace
}  // namespace frame
