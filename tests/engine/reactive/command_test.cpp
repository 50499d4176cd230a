/*
 * Pins down when commands and collections notify their listeners. Handlers write what they hear
 * into local counters and logs, which the tests compare with the exact sequence expected. The
 * command tests cover enabling, disposal and the lifetime of the followed property; the collection
 * tests check both the events and the list that results.
 */
#include "engine/reactive/command.h"

#include <gmock/gmock.h>

#include "engine/reactive/collection.h"
#include "support/world_test.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(Command, FiresOnlyWhileEnabledAndNeverReplays) {
  Property<bool> ready(false);
  Command<int> jump(ready);
  std::vector<int> heard;
  EXPECT_FALSE(jump.Execute(1));
  ready.Set(true);
  EXPECT_TRUE(jump.Execute(2));
  const Subscription late = jump.Subscribe([&](int height) { heard.push_back(height); });
  EXPECT_TRUE(heard.empty()) << "a command does not replay";
  jump.Execute(3);
  ready.Set(false);
  jump.Execute(4);
  // 1 and 4 are refused while ready is false, and 2 runs before anyone listens, which leaves 3.
  EXPECT_THAT(heard, ElementsAre(3));
  EXPECT_FALSE(jump.CanExecute().Value());
}

TEST(Command, ADisposedCommandDoesNothingForGood) {
  Property<bool> ready(true);
  int heard = 0;
  Command<> press(ready);
  const Subscription listening = press.Subscribe([&] { ++heard; });
  press.Dispose();
  press.Dispose();
  // Toggling the followed property must not bring a disposed command back.
  ready.Set(false);
  ready.Set(true);
  EXPECT_FALSE(press.Execute());
  EXPECT_FALSE(listening.IsActive());
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(press.Subscribe([&] { ++heard; }).IsActive());
}

TEST(Command, AHandlerMayDisposeTheCommandItHears) {
  Command<> once;
  int heard = 0;
  const Subscription first = once.Subscribe([&] {
    ++heard;
    once.Dispose();
  });
  const Subscription second = once.Subscribe([&] { ++heard; });
  // The run in which the command is disposed still counts as executed; the next one is refused.
  EXPECT_TRUE(once.Execute());
  EXPECT_FALSE(once.Execute());
  EXPECT_EQ(heard, 1) << "disposing ends the handlers that have yet to hear";
}

TEST(Command, OutlivesThePropertyItFollows) {
  Command<> press;
  {
    const Property<bool> ready(false);
    press.EnableWhen(ready);
    EXPECT_FALSE(press.Execute());
  }
  // ready is gone by now, so this must work without reaching back to it.
  press.SetEnabled(true);
  EXPECT_TRUE(press.Execute());
}

TEST(Collection, TellsOfEachChangeWithItsPlace) {
  Collection<std::string> names;
  std::vector<std::string> log;
  std::vector<int> counts;
  const auto subscriptions = std::array{
      names.Added().Subscribe([&](const std::string& name, int at) { log.push_back(fmt::format("+{}@{}", name, at)); }),
      names.Removed().Subscribe([&](const std::string& name) { log.push_back("-" + name); }),
      names.Replaced().Subscribe([&](const std::string& old, const std::string& now, int at) {
        log.push_back(old + ">" + now + fmt::format("@{}", at));
      }),
      names.Moved().Subscribe(
          [&](const std::string& name, int from, int to) { log.push_back(fmt::format("{}:{}>{}", name, from, to)); }),
      names.Cleared().Subscribe([&] { log.push_back("clear"); }),
      names.Count().Subscribe([&](int count) { counts.push_back(count); }),
  };
  names.Add("ada");
  names.Add("bo");
  names.Insert(0, "cy");
  names.Replace(1, "di");
  names.Move(0, 2);
  // The list goes from "ada, bo" to "cy, ada, bo", then "cy, di, bo", and moving index 0 to 2 puts
  // "cy" last.
  EXPECT_THAT(names.Items(), ElementsAre("di", "bo", "cy"));
  EXPECT_FALSE(names.Remove("zed"));
  EXPECT_TRUE(names.Remove("bo"));
  // Two items are left, so 5 and 2 are both out of range, and neither failed call may add to the
  // log.
  EXPECT_THROW(names.RemoveAt(5), std::out_of_range);
  EXPECT_THROW(names.Move(0, 2), std::out_of_range);
  names.Clear();
  names.Clear();
  EXPECT_THAT(log, ElementsAre("+ada@0", "+bo@1", "+cy@0", "ada>di@1", "cy:0>2", "-bo", "clear"));
  // The leading 0 is the replay on subscribing. Replacing, moving and clearing an empty list leave
  // the count as it is, so they add no entry.
  EXPECT_THAT(counts, ElementsAre(0, 1, 2, 3, 2, 0));
}

TEST(Collection, AHandlerMayChangeTheListItHears) {
  Collection<int> numbers;
  const Subscription echo = numbers.Added().Subscribe([&](int number) {
    // 1 leads to 2 and 2 to 3, where the condition ends the chain.
    if (number < 3) numbers.Add(number + 1);
  });
  numbers.Add(1);
  EXPECT_THAT(numbers.Items(), ElementsAre(1, 2, 3));
}

}  // namespace
}  // namespace engine
