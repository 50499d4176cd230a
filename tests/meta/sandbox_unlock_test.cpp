/*
 * Checks the banner that slides in to announce an unlock and leads to the sandbox when clicked.
 * ShowUnlock sets the text and the picture, starts the slide and makes the button work, unless the
 * settings have the interface closed.
 */
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_box.h"
#include "engine/ui/text.h"
#include "frame/settings/graphic_settings.h"
#include "meta/kit/end_stage.h"
#include "support/world_test.h"

namespace meta {
namespace {

class SandboxUnlock : public WorldTest {
 protected:
  SandboxUnlock() {
    banner.View = Make(R"({"extends": "ui/kit/sandbox_unlock"})")->Get<SandboxUnlockView>();
    RunFrames(1);
  }
  ~SandboxUnlock() override { banner.Dispose(); }

  float X() const { return banner.View->Transform->Offset().x; }
  void Click() const { banner.View->Button->OnClick(PointerEvent{}); }

  frame::UiSettingsService settings;
  SandboxUnlockController banner{settings};
};

TEST_F(SandboxUnlock, SlidesInWithItsTextOrItsOwnAndLeadsToTheSandbox) {
  const float closed = X();
  banner.ShowUnlock("", "");
  EXPECT_EQ(banner.View->Text->Value(), "UNLOCK");
  EXPECT_EQ(banner.View->Image->Glyph(), "gift");
  // Part of the way through the slide, which runs towards smaller x: the banner has left its
  // closed place but not yet arrived.
  RunFor(0.25f);
  EXPECT_LT(X(), closed);
  EXPECT_GT(X(), banner.View->OpenedPosX);
  RunFor(0.35f);
  // After 0.6 seconds in all it rests exactly on the opened position, hence the exact comparison.
  EXPECT_EQ(X(), banner.View->OpenedPosX);
  banner.ShowUnlock("SCREEN TITAN UNLOCKED", "television");
  EXPECT_EQ(banner.View->Text->Value(), "SCREEN TITAN UNLOCKED");
  EXPECT_EQ(banner.View->Image->Glyph(), "television");
  Click();
  // The click only asks for the scene; no frame runs here, so the load is still waiting.
  EXPECT_TRUE(World::Current().IsLoadPending());
}

TEST_F(SandboxUnlock, WithTheInterfaceClosedItChangesAndBindsNothing) {
  settings.SetCloseUi(true);
  const float closed = X();
  banner.ShowUnlock("TITAN UNLOCKED", "shield");
  RunFor(0.6f);
  EXPECT_EQ(X(), closed);
  EXPECT_EQ(banner.View->Text->Value(), "UNLOCK");
  // ShowUnlock turned back before binding the button, so the click has nothing to call.
  Click();
  EXPECT_FALSE(World::Current().IsLoadPending());
}

}  // namespace
}  // namespace meta
