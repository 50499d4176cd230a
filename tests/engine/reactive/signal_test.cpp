/*
 * Checks signals, properties and the message bus when handlers interfere with the delivery they
 * are part of: by subscribing, unsubscribing, disposing, throwing or setting a new value. Each
 * test records what its handlers hear, so both the order and the absence of calls are checked.
 * Subscriptions are held in locals or tied to an owner, and the tests end them both ways.
 */
#include "engine/reactive/signal.h"

#include <gmock/gmock.h>

#include "engine/reactive/message_bus.h"
#include "support/world_test.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using SignalTest = WorldTest;

TEST_F(SignalTest, HandlersMaySubscribeAndUnsubscribeDuringAnEvent) {
  Signal<int> ping;
  std::vector<std::string> log;
  // Declared ahead of the first handler, which captures both by reference and assigns or disposes
  // them while the event is running.
  Subscription second, late;
  const Subscription first = ping.Subscribe([&](int n) {
    log.push_back(fmt::format("first {}", n));
    if (n == 1) {
      second.Dispose();
      late = ping.Subscribe([&](int m) { log.push_back(fmt::format("late {}", m)); });
    }
  });
  second = ping.Subscribe([&](int n) { log.push_back(fmt::format("second {}", n)); });
  ping.Emit(1);
  ping.Emit(2);
  EXPECT_THAT(log, ElementsAre("first 1", "first 2", "late 2"))
      << "one added during an event does not hear it; one removed does not hear it either";
}

TEST_F(SignalTest, AHandlerMayDisposeOrDestroyTheSignalItHears) {
  auto owned = std::make_unique<Signal<>>();
  int heard = 0;
  const Subscription a = owned->Subscribe([&] {
    ++heard;
    // Destroys the signal while its own Emit is still on the stack, so delivery must not touch the
    // signal once this handler returns.
    owned.reset();
  });
  const Subscription b = owned->Subscribe([&] { ++heard; });
  owned->Emit();
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(b.IsActive());

  Signal<> once;
  const Subscription c = once.Subscribe([&] { once.Dispose(); });
  once.Emit();
  // Disposing again and emitting afterwards must both be harmless.
  once.Dispose();
  once.Emit();
  EXPECT_FALSE(once.Subscribe([&] { ++heard; }).IsActive()) << "a disposed signal takes no one new";
}

TEST_F(SignalTest, AHandlerMayEndItselfAndReEmitDuringAPropertysFirstReplay) {
  Property<int> health(10);
  std::vector<std::string> log;
  Lifetime owner;
  health.Subscribe(owner, [&](int value) {
    log.push_back(fmt::format("a {}", value));
    if (value == 10) health.Set(9);  // Re-entrant: the change reaches everyone, this handler included.
  });
  const Subscription b = health.Subscribe([&](int value) {
    log.push_back(fmt::format("b {}", value));
    // Runs during the second handler's own replay, so the first handler is already gone when 8 is
    // set.
    owner.EndActivities();
  });
  health.Set(8);
  // The first handler is replayed 10 and sets 9, which it hears at once. The second is then
  // replayed 9 and ends the first, so 8 reaches the second alone.
  EXPECT_THAT(log, ElementsAre("a 10", "a 9", "b 9", "b 8"));

  Property<int> gone(1);
  // The property is disposed inside the replay, before Subscribe has returned, so the subscription
  // comes back inactive.
  const Subscription c = gone.Subscribe([&](int) { gone.Dispose(); });
  EXPECT_FALSE(c.IsActive());
  gone.Set(2);
}

TEST_F(SignalTest, AChangeMadeDuringAChangeIsTheLastThatEveryoneHears) {
  Property<int> level(0);
  std::vector<int> first, second, changes;
  const Subscription clamp = level.Subscribe([&](int value) {
    first.push_back(value);
    if (value > 5) level.Set(5);
  });
  const Subscription label = level.Subscribe([&](int value) { second.push_back(value); });
  const Subscription changed = level.Changed().Subscribe([&](int value) { changes.push_back(value); });
  level.Set(9);
  // 0 is the replay. Setting 9 makes this handler set 5, and that inner change is delivered to
  // everyone before the outer one would go on.
  EXPECT_THAT(first, ElementsAre(0, 9, 5));
  EXPECT_THAT(second, ElementsAre(0, 5)) << "the later handlers do not hear the outdated 9 after the 5";
  EXPECT_THAT(changes, ElementsAre(5));
}

TEST_F(SignalTest, PropertiesReplayAndSkipEqualValues) {
  Property<std::string> name("ada");
  std::vector<std::string> heard;
  const Subscription s = name.Subscribe([&](const std::string& value) { heard.push_back(value); });
  name.Set("ada");
  name.Set("bo");
  // Changed does not replay, so "bo", the value at this point, gets no "+" entry.
  const Subscription changes =
      name.Changed().Subscribe([&](const std::string& value) { heard.push_back("+" + value); });
  name.Set("cy");
  EXPECT_THAT(heard, ElementsAre("ada", "bo", "cy", "+cy"));
}

TEST_F(SignalTest, AHandlerThatThrowsIsLoggedOnceAndTheOthersStillHear) {
  const Ref<SceneObject> listener = SceneObject::Create("Listener");
  Signal<> bang;
  int heard = 0;
  bang.Subscribe(*listener, [] { throw std::runtime_error("burst"); });
  bang.Subscribe(*listener, [&] { ++heard; });
  bang.Emit();
  bang.Emit();
  // The second handler hears both events although the one before it threw.
  EXPECT_EQ(heard, 2);
  // The entry starts with the name of the owning object, and two events leave a single entry.
  EXPECT_THAT(TakeErrors(), ElementsAre("Listener: burst"));
}

TEST_F(SignalTest, SubscriptionsEndWithTheirOwnerAndDisposingTwiceDoesNothing) {
  Signal<> tick;
  int heard = 0;
  const Ref<SceneObject> owner = SceneObject::Create("Owner");
  const ActivityHandle handle = tick.Subscribe(*owner, [&] { ++heard; });
  Subscription kept = tick.Subscribe([&] { ++heard; });
  owner->Destroy();
  RunFrames();
  tick.Emit();
  EXPECT_FALSE(handle.IsRunning());
  kept.Dispose();
  kept.Dispose();
  tick.Emit();
  // The first event comes after the owner's end and reaches the kept handler alone; the second
  // comes after that one's disposal and reaches no one.
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(tick.HasSubscribers());
}

struct Landed {
  int Height;
};

TEST_F(SignalTest, TheBusFiltersByAPredicate) {
  Lifetime owner;
  std::vector<int> high;
  Bus().Subscribe<Landed>(
      owner, [](const Landed& landed) { return landed.Height > 2; },
      [&](const Landed& landed) { high.push_back(landed.Height); });
  // 1 and 2 are filtered out, 2 because the comparison is strict. The later 9 would pass the
  // filter, but its subscription has ended with the owner.
  for (const int height : {1, 5, 2, 3}) Bus().Publish(Landed{height});
  owner.EndActivities();
  Bus().Publish(Landed{9});
  EXPECT_THAT(high, ElementsAre(5, 3));
}

}  // namespace
}  // namespace engine
