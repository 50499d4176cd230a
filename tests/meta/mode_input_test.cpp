/*
 * Follows the player's input from the on-screen controls to the signals the game listens to, and
 * checks the art drawn over those controls. One fixture feeds made-up thumbs into VirtualControls,
 * ticks a FightingInputController and writes down what it signals. The other loads the real input
 * view and changes it through the settings and the special button's lock. The last test picks an
 * event's view out of a list of bundles by name.
 */
#include <gtest/gtest.h>

#include "engine/input/virtual_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "frame/settings/graphic_settings.h"
#include "meta/kit/input_controller.h"
#include "support/world_test.h"

namespace meta {
namespace {

// A stick and three buttons held as a case says, fed straight into the virtual controls.
struct Thumbs final : Object, IVirtualControl {
  ControlFeed Feed() const override { return feed; }
  ControlFeed feed;
};

class ModeInput : public WorldTest {
 protected:
  ModeInput() {
    stick.feed = {.Horizontal = "Horizontal", .Vertical = "Vertical"};
    for (Thumbs& button : buttons) SystemOf<VirtualControls>().Add(button);
    SystemOf<VirtualControls>().Add(stick);
    // Every signal writes to the same list, so the order between different signals is checked too.
    // The format prints the shortest form of a float: 0.5f gives "0.5" and zero gives "0".
    input.OnJoystickInput().Subscribe(input, [this](float x, float y) { heard.push_back(fmt::format("{} {}", x, y)); });
    input.OnAttackButton().Subscribe(input, [this] { heard.push_back("light"); });
    input.OnHeaveAttackButton().Subscribe(input, [this] { heard.push_back("heavy"); });
    input.OnJumpButton().Subscribe(input, [this] { heard.push_back("jump"); });
  }
  // Disposed here because the callbacks write to heard, which is declared after the controller and
  // so destroyed before it.
  ~ModeInput() override { input.Dispose(); }

  Thumbs stick;
  Thumbs buttons[3];
  FightingInputController input;
  std::vector<std::string> heard;
};

// A held button counts every frame; the heavy one keeps the other two from being read.
TEST_F(ModeInput, EachFrameTellsTheStickThenTheButtonsHeld) {
  struct Case {
    std::string Name;
    Vec2 Stick;
    // Views of string literals, so a name copied into a feed stays valid after its case has
    // passed.
    std::vector<std::string_view> Held;
    std::vector<std::string> Heard;
  };
  // Held is listed in a different order from Heard on purpose: with Jump in the first button and
  // LightAttack in the second, light is still heard before jump. The order comes from the
  // controller and not from the controls.
  const std::vector<Case> cases = {
      {"at rest", {0, 0}, {}, {"0 0"}},
      {"the stick alone", {0.5f, -0.25f}, {}, {"0.5 -0.25"}},
      {"heavy and light", {0, 1}, {"HardAttack", "LightAttack"}, {"0 1", "heavy"}},
      {"heavy, light and jump", {0, 0}, {"Jump", "HardAttack", "LightAttack"}, {"0 0", "heavy"}},
      {"light and jump", {-1, 0}, {"Jump", "LightAttack"}, {"-1 0", "light", "jump"}},
      {"jump alone", {0, 0}, {"Jump"}, {"0 0", "jump"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    stick.feed.Deflection = c.Stick;
    for (size_t i = 0; i < 3; ++i) {
      // Buttons beyond the held ones get an empty feed, which also clears the case before. Without
      // it "jump alone" would still hold the LightAttack that the previous case left in the second
      // button.
      buttons[i].feed = i < c.Held.size() ? ControlFeed{.Button = c.Held[i], .Held = true} : ControlFeed{};
    }
    // The feeds do not change between the two ticks, so a controller that told only the moment of
    // pressing would fail on the second.
    for (int frame = 0; frame < 2; ++frame) {
      heard.clear();
      input.Tick();
      EXPECT_EQ(heard, c.Heard);
    }
  }
}

class InputArt : public WorldTest {
 protected:
  InputArt() {
    // The view has to be in place before Start is called on the controller.
    controller.View = Make(R"({"extends": "ui/kit/input"})")->Get<InputView>();
    RunFrames(1);
    controller.Start();
  }
  ~InputArt() override { controller.Dispose(); }

  // Declared before the controller that takes it, so it is built first and destroyed last.
  frame::UiSettingsService settings;
  InputController controller{settings};
};

TEST_F(InputArt, ClosingTheInterfaceHidesTheArtAndOpeningItBringsBackEachDesignedAlpha) {
  const InputView& view = *controller.View;
  std::vector<float> designed;
  // Read before the interface is closed, since closing sets these alphas to 0 and the designed
  // values could no longer be seen in the view.
  for (const Ref<Graphic>& image : view.ImageToHide) designed.push_back(image->Tint().A);
  // The shipped buttons are a see-through ink, so they come back to less than opaque.
  ASSERT_LT(designed[5], 1);
  // No frame runs between the setting and the checks, so the art has to change within the call
  // itself.
  settings.SetCloseUi(true);
  EXPECT_FALSE(view.Bg->IsEnabled());
  EXPECT_FALSE(view.Foreground->IsEnabled());
  for (const Ref<Graphic>& image : view.ImageToHide) EXPECT_EQ(image->Tint().A, 0);
  // The stick steers all the same.
  EXPECT_TRUE(view.Joystick->IsActiveAndEnabled());
  settings.SetCloseUi(false);
  EXPECT_TRUE(view.Bg->IsEnabled());
  for (size_t i = 0; i < designed.size(); ++i) EXPECT_EQ(view.ImageToHide[i]->Tint().A, designed[i]) << i;
}

TEST_F(InputArt, ALockedSpecialButtonFeedsNothingUnderItsCover) {
  const InputView& view = *controller.View;
  EXPECT_EQ(view.SpecialButton->VirtualButton(), "HardAttack");
  controller.LockSpecial();
  // The lock shows in the feed itself, so whatever reads the control finds it disabled, not merely
  // covered.
  EXPECT_FALSE(view.SpecialButton->Feed().Enabled);
  EXPECT_TRUE(view.CooldonwBack->IsActiveSelf());
  EXPECT_EQ(view.CooldownText->Value(), "");
  controller.UnlockSpecial();
  EXPECT_TRUE(view.SpecialButton->Feed().Enabled);
  EXPECT_FALSE(view.CooldonwBack->IsActiveSelf());
}

using InputViewChoice = WorldTest;

TEST_F(InputViewChoice, TheEventsOwnViewElseTheFirstAndNoneFromAnEmptyList) {
  std::vector<InputViewBundle> bundles(3);
  bundles[0].Name = "Titan_event";
  bundles[1].Name = "TitanGlimbo_event";
  // The same name twice, to show that the first match in the list wins.
  bundles[2].Name = "TitanGlimbo_event";
  EXPECT_EQ(ChooseInputView(bundles, "TitanGlimbo_event"), &bundles[1].View);
  // No bundle has this name, so the first one stands in, whatever its own name is.
  EXPECT_EQ(ChooseInputView(bundles, "Katana_event"), &bundles[0].View);
  EXPECT_EQ(ChooseInputView({}, "Titan_event"), nullptr);
  // The three calls log one error between them.
  EXPECT_EQ(TakeErrors().size(), 1u);
}

}  // namespace
}  // namespace meta
