/*
 * Drives coroutine tasks through simulated frames and checks when they run, stop and fail. Tasks
 * are started on a scene object or on a bare Lifetime, and the owner's end cancels them. Most
 * tests write into a log from the task bodies and from Finally guards, so the order of entries
 * shows both progress and unwinding.
 */
#include "engine/tasks/task.h"

#include <gmock/gmock.h>

#include "support/world_test.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using TaskTest = WorldTest;

TEST_F(TaskTest, RunsAtOnceUntilItsFirstWaitAndKeepsRunningWhileItsObjectIsInactive) {
  const Ref<SceneObject> lamp = SceneObject::Create("Lamp");
  std::vector<std::string> log;
  const ActivityHandle blink = lamp->Run([&]() -> Task<> {
    log.push_back("on");
    co_await NextFrame();
    log.push_back("off");
    co_await Delay(0.5f);
    log.push_back("done");
  });
  EXPECT_THAT(log, ElementsAre("on"));
  // Switched off while the task waits for its first frame. The 0.6 seconds that follow cover that
  // frame and the half-second delay.
  lamp->SetActive(false);
  RunFor(0.6f);
  EXPECT_THAT(log, ElementsAre("on", "off", "done"));
  EXPECT_FALSE(blink.IsRunning());
}

TEST_F(TaskTest, ACancelledTaskUnwindsWhileTheObjectsChildrenStillStand) {
  const Ref<SceneObject> crate = SceneObject::Create("Crate");
  const Ref<SceneObject> lid = SceneObject::Create("Lid", crate);
  std::vector<std::string> log;
  const auto inner = [&]() -> Task<> {
    // Runs when the coroutine's frame is torn down, whether it finished or was cancelled. Testing
    // lid here records whether the child still existed at that moment.
    const Finally back([&] { log.push_back(lid ? "inner unwound, lid standing" : "inner unwound, lid gone"); });
    co_await Delay(10);
    log.push_back("inner went on");
  };
  crate->Run([&]() -> Task<> {
    const Finally back([&] { log.push_back("outer unwound"); });
    co_await inner();
    log.push_back("outer went on");
  });
  RunFrames();
  // Both tasks are suspended here, the outer one inside the inner one's ten-second delay.
  // Cancelling unwinds from the inside out, and neither "went on" line may run.
  crate->Destroy();
  RunFrames();
  EXPECT_THAT(log, ElementsAre("inner unwound, lid standing", "outer unwound"));
}

TEST_F(TaskTest, ATaskMayCancelItselfAndWhenAnyCancelsTheLosers) {
  Lifetime owner;
  std::vector<std::string> log;
  ActivityHandle self;
  self = owner.Run([&]() -> Task<> {
    const Finally back([&] { log.push_back("self unwound"); });
    // This wait is needed before self is used: Run executes the body up to its first wait before
    // it returns, so self is assigned only after that.
    co_await NextFrame();
    self.Cancel();
    log.push_back("still here until the next wait");
    co_await NextFrame();
    log.push_back("never");
  });
  const auto racer = [&](std::string name, float seconds) -> Task<> {
    const Finally back([&log, name] { log.push_back(name + " ends"); });
    co_await Delay(seconds);
  };
  int winner = -1;
  // The result is the winner's position in the list, counted from zero, so "quick" gives 1. "slow"
  // is cancelled after about 0.1 seconds, and its guard therefore logs long before its five
  // seconds are up.
  owner.Run([&]() -> Task<> { winner = co_await WhenAny(Tasks(racer("slow", 5), racer("quick", 0.1f))); });
  RunFor(0.5f);
  EXPECT_EQ(winner, 1);
  EXPECT_THAT(log, ElementsAre("still here until the next wait", "self unwound", "quick ends", "slow ends"));
}

TEST_F(TaskTest, AFaultEndsOnlyItsOwnTaskAndIsLoggedWithTheOwnersPath) {
  const Ref<SceneObject> owner = SceneObject::Create("Bomb");
  bool otherFinished = false;
  owner->Run([]() -> Task<> {
    co_await NextFrame();
    throw std::runtime_error("fizzled");
  });
  owner->Run([&]() -> Task<> {
    // Ends well after the other task has thrown on the next frame, which shows that the owner's
    // remaining tasks survive the fault.
    co_await Delay(0.2f);
    otherFinished = true;
  });
  RunFor(0.3f);
  EXPECT_TRUE(otherFinished);
  EXPECT_THAT(TakeErrors(), ElementsAre("Bomb: fizzled"));
}

TEST_F(TaskTest, DelaysFollowScaledOrRealTime) {
  Lifetime owner;
  bool scaled = false, real = false;
  After(owner, 0.5f, [&] { scaled = true; });
  After(
      owner, 0.5f, [&] { real = true; }, TimeBase::Real);
  // Freezes scaled time for a whole second, twice the delay, so only the real-time callback can
  // fire.
  Time().SetScale(0);
  RunFor(1);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  int ticks = 0;
  Every(owner, 0.25f, [&] { ++ticks; });
  Time().SetScale(1);
  // Four ticks of 0.25 seconds fill one second. The extra hundredth keeps rounding from losing the
  // last one, and is too short for a fifth.
  RunFor(1.01f);
  EXPECT_TRUE(scaled);
  EXPECT_EQ(ticks, 4);
}

}  // namespace
}  // namespace engine
