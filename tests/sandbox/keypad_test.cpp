/*
 * Runs the keypad's controller against a real view and a real C4 charge, without the rest of the
 * sandbox. A message on the bus opens the keypad for a charge, the tests press its buttons by
 * calling the handlers directly, and the results are read from the view's text and the charge's
 * own timer.
 */
#include "combat/weapons/c4_weapon.h"
#include "engine/reactive/message_bus.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "sandbox/c4/c4_menu.h"
#include "sandbox/drag/draggable_ray_cast_controller.h"
#include "support/world_test.h"

namespace sandbox {

namespace {

// The keypad's controller over its shipped view, with a charge held still in the yard.
class KeypadTest : public WorldTest {
 protected:
  KeypadTest() {
    _keypad.View = Make(R"({"extends": "ui/hud/c4_menu"})")->Get<C4MenuView>();
    _keypad.Start();
  }
  ~KeypadTest() override { _keypad.Dispose(); }

  Ref<cast::C4Weapon> Charge() {
    const Ref<cast::C4Weapon> charge =
        Make(R"({"extends": "weapons/c4", "components": {"Rigidbody": {"kinematic": true}}})")->Get<cast::C4Weapon>();
    RunFrames(1);
    return charge;
  }
  void Open(const Ref<cast::C4Weapon>& charge) { Bus().Publish(world::MessageC4Menu{charge}); }
  std::string Shown() const { return _keypad.View->_timerText->Value(); }

  // Must stay above the keypad, which is built from it: members are initialised in the order they
  // are declared and destroyed in reverse.
  DragHandler _drag;
  C4MenuController _keypad{_drag};
};

TEST_F(KeypadTest, TypesUpToEightDigitsAndStartsTheCount) {
  const Ref<cast::C4Weapon> charge = Charge();
  EXPECT_FALSE(_keypad.IsOpen());
  Open(charge);
  EXPECT_TRUE(_keypad.IsOpen());
  EXPECT_EQ(Shown(), "0");
  _keypad.OnDigit(1);
  _keypad.OnDigit(5);
  EXPECT_EQ(Shown(), "15");
  _keypad.OnActivate();
  EXPECT_FALSE(_keypad.IsOpen());
  EXPECT_TRUE(charge->IsCounting());
  // The typed text is taken as a whole number, so 1 then 5 gives 15.
  EXPECT_EQ(charge->CurrentTimer().Value(), 15);
  // Reopened while counting, it follows the count; a digit stops it and is appended.
  RunFrames(30 * 8);
  // By now 8 has gone from the 15, so the keypad opens on 7 and not on the 0 that an idle charge
  // shows.
  Open(charge);
  EXPECT_EQ(Shown(), "7");
  _keypad.OnDigit(3);
  EXPECT_FALSE(charge->IsCounting());
  EXPECT_EQ(Shown(), "73");
  // Nine presses, but "73" leaves room for six more digits; the last three change nothing.
  for (int digit = 0; digit < 9; ++digit) _keypad.OnDigit(9);
  EXPECT_EQ(Shown(), "73999999");
}

TEST_F(KeypadTest, ClearAndNumbersThatAreNoneDoNothingOnActivate) {
  const Ref<cast::C4Weapon> charge = Charge();
  Open(charge);
  _keypad.OnDigit(4);
  _keypad.OnClear();
  EXPECT_EQ(Shown(), "0");
  _keypad.OnActivate();
  // A count of zero is refused: the keypad stays open and the charge stays idle.
  EXPECT_TRUE(_keypad.IsOpen());
  EXPECT_FALSE(charge->IsCounting());
}

TEST_F(KeypadTest, ClosesOnADragAndWhenItsChargeGoesAlsoAfterADigit) {
  const Ref<cast::C4Weapon> charge = Charge();
  Open(charge);
  // Any drag beginning closes the keypad, and the charge is not started by it.
  _drag.OnBeginDragCmd.Execute({});
  EXPECT_FALSE(_keypad.IsOpen());
  EXPECT_FALSE(charge->IsCounting());
  Open(charge);
  _keypad.OnDigit(2);
  _keypad.OnClear();
  charge->Self().Destroy();
  RunFrames(1);
  EXPECT_FALSE(_keypad.IsOpen());
  EXPECT_FALSE(_keypad.Charge());
  // A message for a charge that is gone only keeps it shut.
  Open(charge);
  EXPECT_FALSE(_keypad.IsOpen());
}

}  // namespace

}  // namespace sandbox
