/*
 * Tests the timed charge and the mine against the clock, at 30 frames a second. Many waits end a
 * few frames to one side of a deadline, so changing the step rate or a delay means changing the
 * frame counts. A small fixed box that records damage shows whether a blast happened, since the
 * exploded weapon itself is soon gone.
 */
#include "blast_test.h"
#include "combat/gun_test.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/shape.h"
#include "world/drag/abstract_draggable.h"
#include "world/messages/bus_messages.h"

namespace cast {

namespace {

class ChargeTest : public BlastTest {
 protected:
  Ref<ShotTarget> Witness(Vec3 position) {
    return Make(R"({"components": {"BoxCollider": {"size": 0.3}, "ShotTarget": {}}})", {.Position = position})
        ->Get<ShotTarget>();
  }
  // A box that falls from `position`, and a body the zones count.
  Ref<Rigidbody> Drop(Vec3 position) {
    return Make(R"({"components": {"Rigidbody": {"mass": 5}, "BoxCollider": {"size": 0.3}}})", {.Position = position})
        ->Get<Rigidbody>();
  }
};

TEST_F(ChargeTest, CountsDownInWholeSecondsBeepsOnceAndGoesOffAtTheEnd) {
  const Ref<C4Weapon> charge = Explosive<C4Weapon>("c4", {0, 1, 0});
  const Ref<ShotTarget> witness = Witness({1, 1, 0});
  RunFrames(1);
  std::vector<int> shown;
  // The subscriber is called at once with the present value, which gives the leading 0 in the
  // list; subscribing after StartTimer would lose it.
  charge->CurrentTimer().Subscribe(*witness, [&](int seconds) { shown.push_back(seconds); });
  charge->StartTimer(5);
  // 147 frames are 4.9 seconds, just short of the end, and 6 more reach 5.1.
  RunFrames(5 * 30 - 3);
  EXPECT_TRUE(charge && !charge->IsExploded());
  EXPECT_TRUE(charge->BeepPlayed());
  RunFrames(6);
  EXPECT_EQ(shown, (std::vector<int>{0, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(witness->Records.size(), 1u);
  EXPECT_FALSE(charge);
}

TEST_F(ChargeTest, TheBeepSoundsOnlyBetweenTwoAndOneSecondsLeft) {
  for (const auto& [duration, beeps] : {std::pair{1.5f, true}, {1.0f, false}}) {
    // Each charge stands at its own place, x 30 and x 20, since the first is still counting when
    // the second is made.
    const Ref<C4Weapon> charge = Explosive<C4Weapon>("c4", {duration * 20, 1, 0});
    RunFrames(1);
    charge->StartTimer(duration);
    RunFrames(1);
    EXPECT_EQ(charge->BeepPlayed(), beeps) << duration;
  }
}

TEST_F(ChargeTest, AStoppedCountKeepsItsValueAndANewOneStartsAfresh) {
  const Ref<C4Weapon> charge = Explosive<C4Weapon>("c4", {0, 1, 0});
  RunFrames(1);
  charge->StartTimer(3);
  RunFrames(40);
  charge->Stop();
  // 40 frames use up 1.33 of the 3 seconds; the 1.67 left are shown rounded up, as 2.
  EXPECT_EQ(charge->CurrentTimer().Value(), 2);
  RunFrames(120);
  EXPECT_FALSE(charge->IsExploded());
  EXPECT_EQ(charge->CurrentTimer().Value(), 2);
  charge->StartTimer(1);
  EXPECT_EQ(charge->CurrentTimer().Value(), 1);
  RunFrames(33);
  EXPECT_FALSE(charge);
}

// Selecting the charge asks for the keypad and offers no menu; it can be switched off and removed mid-count.
TEST_F(ChargeTest, SelectionAsksForTheKeypadAndTheChargeGoesQuietly) {
  const Ref<C4Weapon> charge = Explosive<C4Weapon>("c4", {0, 1, 0});
  RunFrames(1);
  std::vector<Ref<C4Weapon>> asked;
  Bus().Subscribe<world::MessageC4Menu>(*charge, [&](const world::MessageC4Menu& m) { asked.push_back(m.C4Weapon); });
  EXPECT_FALSE(charge->SelectableActions().has_value());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], charge);
  charge->StartTimer(2);
  RunFrames(5);
  charge->Self().SetActive(false);
  // 90 frames are 3 seconds, longer than the count of 2, so a charge that kept counting while
  // inactive would have exploded by the check.
  RunFrames(90);
  EXPECT_FALSE(charge->IsExploded());
  charge->Self().SetActive(true);
  charge->Self().Destroy();
  RunFrames(2);
}

TEST_F(ChargeTest, AMineShowsItsWiresWhenLetGoAndIgnoresTheGroundAndItself) {
  const Ref<Claymore> mine = Explosive<Claymore>("claymore", {0, 0.2f, 0}, true);
  RunFrames(20);
  EXPECT_FALSE(mine->WiresShown());
  mine->Drag()->OnEndDrag({});
  EXPECT_TRUE(mine->WiresShown());
  RunFrames(30);
  EXPECT_FALSE(mine->IsTripped());
}

TEST_F(ChargeTest, AMineTurnsRedAndGoesOffAQuarterSecondAfterItIsCrossed) {
  const Ref<Claymore> mine = Explosive<Claymore>("claymore", {0, 0.2f, 0}, true);
  const Ref<ShotTarget> witness = Witness({-1, 0.5f, 0});
  RunFrames(10);
  const std::vector<Ref<Shape>> wires = mine->Self().Find("Wires")->GetAllInChildren<Shape>();
  const Color armed = wires.at(0)->GetColor();
  Drop({0.6f, 1.5f, 0});
  // Waits at most 30 frames for the falling box, so a mine that is not crossed fails the check
  // below instead of hanging the test.
  int frames = 0;
  while (!mine->IsTripped() && frames++ < 30) RunFrames(1);
  ASSERT_TRUE(mine->IsTripped());
  for (const Ref<Shape>& wire : wires) {
    EXPECT_NE(wire->GetColor(), armed);
    EXPECT_GT(wire->GetColor().R, wire->GetColor().G);
  }
  // 6 frames are 0.2 seconds and 3 more make 0.3, on either side of the quarter second.
  RunFrames(6);
  EXPECT_TRUE(mine && !mine->IsExploded());
  RunFrames(3);
  EXPECT_EQ(witness->Records.size(), 1u);
}

TEST_F(ChargeTest, AMineRemovedAfterItIsCrossedStaysQuiet) {
  const Ref<Claymore> mine = Explosive<Claymore>("claymore", {0, 0.2f, 0}, true);
  const Ref<ShotTarget> witness = Witness({-1, 0.5f, 0});
  RunFrames(10);
  Drop({0.6f, 1.5f, 0});
  int frames = 0;
  while (!mine->IsTripped() && frames++ < 30) RunFrames(1);
  ASSERT_TRUE(mine->IsTripped());
  mine->Self().Destroy();
  // Half a second, twice the mine's delay, leaves time for a blast that was still pending to show.
  RunFrames(15);
  EXPECT_TRUE(witness->Records.empty());
}

}  // namespace

}  // namespace cast
