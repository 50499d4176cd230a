/*
 * Runs the hand tutorial as an activity and follows it through the window messages it publishes
 * and the flag it leaves in the preferences. The activity asks for a window, waits for an entity
 * to be added, then asks to go back and stores the flag. The tests feed it bus events by hand and
 * step frames so that it can react.
 */
#include <gtest/gtest.h>

#include "engine/platform/preferences.h"
#include "engine/reactive/message_bus.h"
#include "engine/scene/world.h"
#include "frame/settings/graphic_settings.h"
#include "frame/windows/window_messages.h"
#include "sandbox/tips/tutorial_service.h"
#include "support/world_test.h"
#include "world/messages/bus_messages.h"

namespace sandbox {
namespace {

// The hand's service on its own, with the window requests it sends written down.
class HandTutorial : public WorldTest {
 protected:
  HandTutorial() {
    // Requests are appended to one string, so a comparison checks their order and number together.
    Bus().Subscribe<frame::MessageOpenWindow>(heard, [this](const frame::MessageOpenWindow&) { requests += "open "; });
    Bus().Subscribe<frame::MessageBackWindow>(heard, [this](const frame::MessageBackWindow&) { requests += "back "; });
  }

  void Added() { Bus().Publish(world::EntityRepositoryEvent{world::EntityEventType::Added, {}}); }
  int Flag() const { return Prefs().GetInt(TutorialService::kHandTutorialKey, 0); }

  // Must stay above the service, which is constructed from it, because members are initialised in
  // order of declaration.
  frame::UiSettingsService uiSettings;
  TutorialService service{uiSettings};
  Lifetime heard;
  Lifetime scene;
  std::string requests;
};

TEST_F(HandTutorial, ShowsUntilTheFirstThingIsAddedAndThenNeverAgain) {
  const ActivityHandle shown = scene.Run(service.TryShowTutorial());
  RunFrames(3);
  EXPECT_EQ(requests, "open ");
  EXPECT_TRUE(shown.IsRunning());
  // Other repository events must not end the wait, so a destroyed entity comes first.
  Bus().Publish(world::EntityRepositoryEvent{world::EntityEventType::Destroyed, {}});
  RunFrames(2);
  EXPECT_TRUE(shown.IsRunning());
  Added();
  RunFrames(2);
  EXPECT_FALSE(shown.IsRunning());
  EXPECT_EQ(requests, "open back ");
  EXPECT_EQ(Flag(), 1);

  // With the flag stored, the activity finishes at once and sends nothing.
  const ActivityHandle again = scene.Run(service.TryShowTutorial());
  EXPECT_FALSE(again.IsRunning());
  EXPECT_EQ(requests, "open back ");
}

TEST_F(HandTutorial, IsNotShownOnACleanScreenAndLeavingEarlyKeepsItForNextTime) {
  uiSettings.SetCloseUi(true);
  EXPECT_FALSE(scene.Run(service.TryShowTutorial()).IsRunning());
  EXPECT_EQ(requests, "");

  uiSettings.SetCloseUi(false);
  scene.Run(service.TryShowTutorial());
  RunFrames(2);
  // Ending the activities cancels the wait, so the entity added next neither closes the window nor
  // stores the flag.
  scene.EndActivities();
  Added();
  RunFrames(2);
  EXPECT_EQ(requests, "open ");
  EXPECT_EQ(Flag(), 0);
  EXPECT_TRUE(TutorialService::TutorialEnabled());
}

}  // namespace
}  // namespace sandbox
