#include "frame/ai/tree_nodes.h"

#include <gtest/gtest.h>

#include "support/world_test.h"

namespace frame {
namespace {

using engine::Task;
using engine::Tween;

char Letter(NodeStatus status) {
  return status == NodeStatus::Success ? 'S' : status == NodeStatus::Failure ? 'F' : 'C';
}

class TreeNodesTest : public engine::WorldTest {
 protected:
  // Ticks the tree once a frame and spells the statuses, S, F or C.
  std::string Ticks(engine::BehaviourTree& tree, int count) {
    std::string statuses;
    for (int i = 0; i < count; ++i) {
      statuses += Letter(tree.Tick());
      RunFrames();
    }
    return statuses;
  }

  // Ticks until the tree answers something other than Continue, at most `limit` times.
  std::string TicksToEnd(engine::BehaviourTree& tree, int limit) {
    std::string statuses;
    while (static_cast<int>(statuses.size()) < limit && (statuses.empty() || statuses.back() == 'C')) {
      statuses += Ticks(tree, 1);
    }
    return statuses;
  }

  engine::Object _owner;
};

// The children's answers, one letter a tick, and what the composite must make of them.
struct CompositeCase {
  const char* Name;
  bool Selector;
  std::string First, Second;
  std::string Expected;
  // How often each child started and ran, as "starts/updates".
  std::string FirstRuns, SecondRuns;
};

TEST_F(TreeNodesTest, RepeatersLookAgainAtTheChildrenBeforeTheRunningOne) {
  const CompositeCase cases[] = {
      // A condition before a running action is tested on every tick; the action runs on without a new start.
      {"condition then a long action", false, "SSS", "CCC", "CCC", "3/3", "1/3"},
      {"the condition stops holding", false, "SSF", "CCC", "CCF", "3/3", "1/2"},
      {"both succeed at once", false, "SS", "SS", "SS", "2/2", "2/2"},
      {"the first fails", false, "F", "S", "F", "1/1", "0/0"},
      // A higher child that starts to run takes over from the one that ran.
      {"a higher child takes over", true, "FFC", "CCC", "CCC", "3/3", "1/2"},
      {"every child fails", true, "F", "F", "F", "1/1", "1/1"},
      {"the first succeeds", true, "S", "C", "S", "1/1", "0/0"},
  };
  for (const CompositeCase& test : cases) {
    SCOPED_TRACE(test.Name);
    int starts[2] = {}, updates[2] = {};
    const auto child = [&](int index, const std::string& answers) {
      return [&, index, answers] {
        const char answer = answers.at(static_cast<size_t>(updates[index]++));
        return answer == 'S' ? NodeStatus::Success : answer == 'F' ? NodeStatus::Failure : NodeStatus::Continue;
      };
    };
    BehaviourTreeBuilder builder;
    if (test.Selector) {
      SelectorRepeater(builder, "select");
    } else {
      Repeater(builder, "repeat");
    }
    engine::BehaviourTree tree = builder.Do("first", child(0, test.First), [&] { ++starts[0]; })
                                     .Do("second", child(1, test.Second), [&] { ++starts[1]; })
                                     .End()
                                     .Build();
    EXPECT_EQ(Ticks(tree, static_cast<int>(test.Expected.size())), test.Expected);
    EXPECT_EQ(fmt::format("{}/{}", starts[0], updates[0]), test.FirstRuns);
    EXPECT_EQ(fmt::format("{}/{}", starts[1], updates[1]), test.SecondRuns);
  }
}

Task<> WaitFrames(int frames) { co_await engine::DelayFrames(frames); }
Task<> Throw() {
  co_await engine::NextFrame();
  throw std::runtime_error("the leap went wrong");
}
Task<NodeStatus> Answer(NodeStatus status, int frames) {
  co_await engine::DelayFrames(frames);
  co_return status;
}

TEST_F(TreeNodesTest, AnAsyncLeafWaitsForItsTaskAndTakesAnyEndAsSuccess) {
  int started = 0;
  struct Case {
    const char* Name;
    std::function<void(BehaviourTreeBuilder&)> Add;
    std::string Expected;
    size_t Errors;
    // A run that finished starts a new task on the next tick; a running one does not.
    int Starts;
  } cases[] = {
      {"done at once", [&](auto& b) { AsyncAction(b, "now", _owner, [&] { return ++started, WaitFrames(0); }); }, "SS",
       0, 2},
      {"two frames", [&](auto& b) { AsyncAction(b, "later", _owner, [&] { return ++started, WaitFrames(2); }); },
       "CCSC", 0, 2},
      {"faulted", [&](auto& b) { AsyncAction(b, "throws", _owner, [&] { return ++started, Throw(); }); }, "CS", 1, 1},
      {"failure at once",
       [&](auto& b) { AsyncAction(b, "fails", _owner, [&] { return ++started, Answer(NodeStatus::Failure, 0); }); },
       "FF", 0, 2},
      {"failure later",
       [&](auto& b) { AsyncAction(b, "fails", _owner, [&] { return ++started, Answer(NodeStatus::Failure, 1); }); },
       "CF", 0, 1},
      // A task that answers Continue leaves the node running on that answer.
      {"continue",
       [&](auto& b) { AsyncAction(b, "goes on", _owner, [&] { return ++started, Answer(NodeStatus::Continue, 0); }); },
       "CCC", 0, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    started = 0;
    BehaviourTreeBuilder builder;
    test.Add(builder);
    engine::BehaviourTree tree = builder.Build();
    EXPECT_EQ(Ticks(tree, static_cast<int>(test.Expected.size())), test.Expected);
    EXPECT_EQ(TakeErrors().size(), test.Errors);
    EXPECT_EQ(started, test.Starts);
  }
}

TEST_F(TreeNodesTest, ACancelledTaskCountsAsSuccess) {
  BehaviourTreeBuilder builder;
  AsyncAction(builder, "cancelled", _owner, [] { return Answer(NodeStatus::Failure, 100); });
  engine::BehaviourTree tree = builder.Build();
  EXPECT_EQ(Ticks(tree, 1), "C");
  _owner.EndActivities();
  EXPECT_EQ(Ticks(tree, 1), "S");
}

TEST_F(TreeNodesTest, ATweenLeafRunsWhileItsTweenLivesAndKillsTheLastOneOnItsNextStart) {
  std::vector<Tween> made;
  float value = 0;
  BehaviourTreeBuilder builder;
  SelectorRepeater(builder, "select");
  bool interrupt = false;
  builder.Condition("interrupt", [&] { return interrupt; });
  TweenDo(builder, "slide", [&] {
    made.push_back(engine::TweenValue(_owner, 0.0f, 1.0f, 0.2f, [&](float v) { value = v; }));
    return made.back();
  });
  engine::BehaviourTree tree = builder.End().Build();

  EXPECT_EQ(Ticks(tree, 2), "CC");
  interrupt = true;
  EXPECT_EQ(Ticks(tree, 1), "S");
  // Leaving the node left its tween playing; starting it again kills that one and makes another.
  EXPECT_TRUE(made.at(0).IsActive());
  interrupt = false;
  EXPECT_EQ(Ticks(tree, 1), "C");
  ASSERT_EQ(made.size(), 2u);
  EXPECT_FALSE(made[0].IsActive());
  EXPECT_EQ(TicksToEnd(tree, 10), "CCCCCS");
  EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(TreeNodesTest, AReusableTweenLeafPlaysItsTweenFromTheStartOnEachRun) {
  float value = 0;
  Tween tween = engine::TweenValue(_owner, 0.0f, 1.0f, 0.1f, [&](float v) { value = v; }).KeepAfterCompletion();
  BehaviourTreeBuilder builder;
  TweenDoReusable(builder, "pulse", tween);
  engine::BehaviourTree tree = builder.Build();
  EXPECT_EQ(TicksToEnd(tree, 10), "CCCS");
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_EQ(Ticks(tree, 1), "C");
  EXPECT_LT(value, 1);
}

}  // namespace
}  // namespace frame
