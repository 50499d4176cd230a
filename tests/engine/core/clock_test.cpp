/*
 * Steps a test world and checks how game speed turns real time into physics steps and into the
 * scaled, real and calendar times. The fixture's world owns the clock that Time() reaches.
 */
#include "engine/core/clock.h"

#include "support/world_test.h"

namespace engine {
namespace {

using ClockTest = WorldTest;

TEST_F(ClockTest, PhysicsStepsFollowTheGameSpeedAndAreBounded) {
  Lifetime owner;
  int steps = 0;
  float stepLength = 0;
  OnPhase(Phase::Physics).Subscribe(owner, [&] {
    ++steps;
    stepLength = DeltaTime();
  });
  RunFor(1);
  EXPECT_NEAR(steps, 50, 1);
  EXPECT_EQ(stepLength, Clock::kDefaultPhysicsStep) << "inside a step, the frame time is the step's";

  const auto stepsIn = [&](float realSeconds) {
    steps = 0;
    World::Current().Step(realSeconds);
    return steps;
  };
  Time().SetScale(0);
  EXPECT_EQ(stepsIn(1), 0);
  Time().SetScale(20);
  // Five real seconds at speed 20 are 100 of game time, some 5000 steps at the 50 a second counted
  // above, yet one call runs five.
  EXPECT_EQ(stepsIn(5), 5) << "a stall catches up a bounded number of steps";
  EXPECT_LE(stepsIn(kFrame), 5);
  EXPECT_THROW(Time().SetScale(-1), std::invalid_argument);
  EXPECT_THROW(Time().SetPhysicsStep(0), std::invalid_argument);
}

TEST_F(ClockTest, ScaledTimeStopsAtSpeedZeroAndRealTimeGoesOn) {
  Time().SetScale(0);
  RunFor(1);
  // Now() without an argument reads scaled time.
  EXPECT_EQ(Time().Now(), 0);
  EXPECT_NEAR(Time().Now(TimeBase::Real), 1, 1e-4);
  const auto date = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365));
  Time().SetCalendar(date);
  RunFor(2);
  EXPECT_NEAR(std::chrono::duration<double>(Time().Calendar() - date).count(), 2, 1e-3);
}

}  // namespace
}  // namespace engine
