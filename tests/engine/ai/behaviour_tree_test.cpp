/*
 * Drives behaviour trees tick by tick and checks both the returned status and the exact order in
 * which leaves start, update and exit. The scripted leaves of a test write to the one log of the
 * fixture, and Take empties it, so an expectation covers only what was logged since the last Take.
 * Time moves only through RunFor between ticks, which the waiting and task tests rely on. The last
 * test checks which shapes the builder refuses.
 */
#include "engine/ai/behaviour_tree.h"

#include <gmock/gmock.h>

#include <deque>

#include "support/world_test.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using enum NodeStatus;

// A leaf that plays a script of statuses and writes down its steps.
class Scripted final : public BehaviourNode {
 public:
  Scripted(std::string name, std::vector<std::string>& log, std::deque<NodeStatus> script)
      : BehaviourNode(std::move(name)), _log(log), _script(std::move(script)) {}

 protected:
  void OnStart() override { _log.push_back(Name + " start"); }
  NodeStatus OnUpdate() override {
    // The last status is never popped, so it repeats for as long as the leaf is ticked; {Continue,
    // Success} gives Continue, Success, Success. The script must hold at least one status, since
    // back() on an empty deque is undefined.
    const NodeStatus status = _script.size() > 1 ? _script.front() : _script.back();
    if (_script.size() > 1) _script.pop_front();
    _log.push_back(Name + " " + std::string(EnumName(status)));
    return status;
  }
  void OnExit() override { _log.push_back(Name + " exit"); }

 private:
  // Refers to the fixture's log, which must outlive the tree that owns this leaf.
  std::vector<std::string>& _log;
  std::deque<NodeStatus> _script;
};

// A selector that tries its higher children again on every tick, written as a game would write one.
class Rechecking final : public Composite {
 public:
  using Composite::Composite;

 protected:
  NodeStatus OnUpdate() override {
    for (size_t i = 0; i < Children().size(); ++i) {
      // A child above the one that answered last is reset first, so it is judged afresh instead of
      // resuming.
      if (static_cast<int>(i) < ChildIndex) Children()[i]->Reset();
      const NodeStatus status = Children()[i]->Tick();
      if (status == Failure) continue;
      // Only the index moves here. If a higher child takes over, the lower one that was running
      // gets no Reset and stays running until the tree stops it.
      ChildIndex = static_cast<int>(i);
      return status;
    }
    return Failure;
  }
};

class BehaviourTreeTest : public WorldTest {
 protected:
  BehaviourTreeBuilder& Script(BehaviourTreeBuilder& builder, std::string name, std::deque<NodeStatus> script) {
    return builder.Leaf(std::make_unique<Scripted>(std::move(name), log, std::move(script)));
  }
  // Leaves an empty log behind, so the next expectation starts from nothing.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  std::vector<std::string> log;
};

TEST_F(BehaviourTreeTest, SequenceResumesAtItsRunningChildAndStopsAtAFailure) {
  BehaviourTreeBuilder builder;
  builder.Sequence("walk");
  Script(builder, "look", {Success});
  Script(builder, "step", {Continue, Success, Failure});
  Script(builder, "rest", {Continue});
  BehaviourTree tree = builder.End().Build();

  EXPECT_EQ(tree.Tick(), Continue);
  EXPECT_THAT(Take(), ElementsAre("look start", "look Success", "look exit", "step start", "step Continue"));
  EXPECT_EQ(tree.Tick(), Continue);
  EXPECT_THAT(Take(), ElementsAre("step Success", "step exit", "rest start", "rest Continue"));
  EXPECT_EQ(tree.Tick(), Continue);
  EXPECT_THAT(Take(), ElementsAre("rest Continue"));
  tree.Reset();
  EXPECT_THAT(Take(), ElementsAre("rest exit")) << "a reset stops what runs";
  // A reset does not rewind a script. The first two ticks used up step's Continue and Success, so
  // only Failure is left, while look starts over as the sequence's first child.
  EXPECT_EQ(tree.Tick(), Failure);
  EXPECT_THAT(Take(),
              ElementsAre("look start", "look Success", "look exit", "step start", "step Failure", "step exit"));
}

TEST_F(BehaviourTreeTest, SelectorTakesTheFirstChildThatDoesNotFail) {
  BehaviourTreeBuilder builder;
  builder.Selector();
  Script(builder, "a", {Failure});
  Script(builder, "b", {Continue, Success});
  Script(builder, "c", {Success});
  BehaviourTree tree = builder.End().Build();
  EXPECT_EQ(tree.Tick(), Continue);
  // The selector resumes at b: the log below shows a started once over both ticks.
  EXPECT_EQ(tree.Tick(), Success);
  EXPECT_THAT(Take(), ElementsAre("a start", "a Failure", "a exit", "b start", "b Continue", "b Success", "b exit"));

  // With no children there is nothing to succeed for a selector and nothing to fail for a
  // sequence.
  EXPECT_EQ(BehaviourTreeBuilder().Selector("empty").End().Build().Tick(), Failure);
  EXPECT_EQ(BehaviourTreeBuilder().Sequence("empty").End().Build().Tick(), Success);
}

TEST_F(BehaviourTreeTest, AFinishedTickStopsTheLeavesLeftRunning) {
  bool alarm = false;
  BehaviourTreeBuilder builder;
  // The guard holds the alarm condition and patrol, and the first End closes it, so "then" is a
  // child of the root and runs only once the guard succeeds.
  builder.Sequence("root").Open(std::make_unique<Rechecking>("guard")).Condition("alarm", [&] { return alarm; });
  Script(builder, "patrol", {Continue});
  builder.End();
  Script(builder, "then", {Continue, Failure});
  BehaviourTree tree = builder.End().Build();

  EXPECT_EQ(tree.Tick(), Continue);
  alarm = true;
  // Drops what patrol logged in the first tick, so a restart of patrol would show up below.
  Take();
  EXPECT_EQ(tree.Tick(), Continue) << "the alarm takes over; patrol is left as it was";
  EXPECT_THAT(Take(), ElementsAre("then start", "then Continue"));
  // The root resumes at "then" and does not tick the guard again. Its failure ends the whole tick,
  // and only then is patrol stopped, which is why its exit comes last.
  EXPECT_EQ(tree.Tick(), Failure);
  EXPECT_THAT(Take(), ElementsAre("then Failure", "then exit", "patrol exit"));
  EXPECT_FALSE(tree.Root().IsRunning());
}

TEST_F(BehaviourTreeTest, ANodeThatThrowsResetsTheTree) {
  BehaviourTreeBuilder builder;
  builder.Parallel("both", 2, 1);
  Script(builder, "hum", {Continue});
  // hum stands first, so it is already running when this leaf throws; its exit in the log shows
  // the cleanup. The lambda names its return type because a body that only throws would deduce
  // void.
  builder.Do("break", []() -> NodeStatus { throw std::runtime_error("snapped"); });
  BehaviourTree tree = builder.End().Build();
  EXPECT_THROW(tree.Tick(), std::runtime_error);
  EXPECT_THAT(Take(), ElementsAre("hum start", "hum Continue", "hum exit"));
}

TEST_F(BehaviourTreeTest, ParallelMeetsItsThresholdsAndStopsTheRest) {
  // One child succeeds, one fails and one continues, so the thresholds alone decide. With 1 to
  // succeed, a has met the threshold at once, yet b and c are still ticked: the verdict falls
  // after the whole round. At 2 and 2 neither is met, so c keeps running and logs no exit.
  const struct {
    int ToSucceed, ToFail;
    NodeStatus Expected;
    std::vector<std::string> Log;
  } cases[] = {
      {1,
       2,
       Success,
       {"a start", "a Success", "a exit", "b start", "b Failure", "b exit", "c start", "c Continue", "c exit"}},
      {2,
       1,
       Failure,
       {"a start", "a Success", "a exit", "b start", "b Failure", "b exit", "c start", "c Continue", "c exit"}},
      {2, 2, Continue, {"a start", "a Success", "a exit", "b start", "b Failure", "b exit", "c start", "c Continue"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ToSucceed << " to succeed, " << c.ToFail << " to fail");
    BehaviourTreeBuilder builder;
    builder.Parallel("all", c.ToSucceed, c.ToFail);
    Script(builder, "a", {Success});
    Script(builder, "b", {Failure});
    Script(builder, "c", {Continue});
    BehaviourTree tree = builder.End().Build();
    EXPECT_EQ(tree.Tick(), c.Expected);
    EXPECT_EQ(Take(), c.Log);
  }
}

TEST_F(BehaviourTreeTest, DecoratorsReshapeTheirChild) {
  const struct {
    const char* Decorator;
    NodeStatus Child, Expected;
  } cases[] = {
      {"inverter", Success, Failure}, {"inverter", Failure, Success}, {"inverter", Continue, Continue},
      {"success", Failure, Success},  {"failure", Success, Failure},  {"success", Continue, Continue},
      {"repeat", Failure, Failure},   {"repeat", Success, Continue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Decorator << " over " << EnumName(c.Child));
    // Copied to a string so that == compares the text and not the pointers.
    const std::string kind = c.Decorator;
    BehaviourTreeBuilder other;
    if (kind == "inverter") other.Inverter();
    if (kind == "success") other.ReturnSuccess();
    if (kind == "failure") other.ReturnFailure();
    // Three runs are asked for, so one Success is only the first of them and gives Continue, while
    // a Failure ends the repeat at once.
    if (kind == "repeat") other.Repeat("again", 3);
    Script(other, "child", {c.Child});
    EXPECT_EQ(other.End().Build().Tick(), c.Expected);
  }
}

TEST_F(BehaviourTreeTest, RepeatRunsItsChildTheGivenNumberOfTimes) {
  // Odd calls continue and even calls succeed, so one run of the child takes two ticks and three
  // runs take six. Ticks 2 and 4 finish a run but still report Continue, and the next run waits
  // for the next tick.
  int runs = 0;
  BehaviourTree tree =
      BehaviourTreeBuilder().Repeat("thrice", 3).Do([&] { return ++runs % 2 ? Continue : Success; }).End().Build();
  std::vector<NodeStatus> results;
  for (int i = 0; i < 6; ++i) results.push_back(tree.Tick());
  EXPECT_THAT(results, ElementsAre(Continue, Continue, Continue, Continue, Continue, Success));
}

TEST_F(BehaviourTreeTest, WaitCountsScaledTimeFromTheTickThatEntersIt) {
  BehaviourTree tree = BehaviourTreeBuilder().Sequence().Wait(1).End().Build();
  // Time before the first tick must not count. After it, 0.9 s, then 1 s at scale 0, then 0.1 s
  // add up to the 1 s waited for.
  RunFor(2);
  EXPECT_EQ(tree.Tick(), Continue);
  RunFor(0.9f);
  EXPECT_EQ(tree.Tick(), Continue);
  Time().SetScale(0);
  RunFor(1);
  EXPECT_EQ(tree.Tick(), Continue);
  Time().SetScale(1);
  RunFor(0.1f);
  EXPECT_EQ(tree.Tick(), Success);
}

TEST_F(BehaviourTreeTest, ASubtreeSplicesIn) {
  BehaviourTree part = BehaviourTreeBuilder().Inverter("not").Condition([] { return false; }).End().Build();
  BehaviourTree tree = BehaviourTreeBuilder().Sequence("whole").Splice(std::move(part)).End().Build();
  EXPECT_EQ(tree.Tick(), Success);
  // Splicing takes the nodes out of the part, which is left empty.
  EXPECT_FALSE(part);
}

TEST_F(BehaviourTreeTest, ATaskLeafThatFinishesAtOnceSucceedsInTheSameTick) {
  // The shape of a task-backed leaf: the handle tells whether the task still runs.
  class TaskLeaf final : public BehaviourNode {
   public:
    TaskLeaf(Lifetime& owner, std::function<Task<>()> start) : BehaviourNode("task"), _owner(owner), _make(start) {}

   protected:
    // Called again each time the leaf is entered, so every entry makes a new task and replaces the
    // handle.
    void OnStart() override { _running = _owner.Run(_make()); }
    NodeStatus OnUpdate() override { return _running.IsRunning() ? Continue : Success; }

   private:
    Lifetime& _owner;
    // Keeps the callable alive as long as the leaf. A suspended lambda coroutine still reads its
    // captures through the lambda object, so that object must not go before the task does.
    std::function<Task<>()> _make;
    ActivityHandle _running;
  };
  // Declared before the tree and so destroyed after it, because the leaf holds a reference to it.
  Lifetime owner;
  float wait = 0;
  BehaviourTree tree(std::make_unique<TaskLeaf>(owner, [&]() -> Task<> {
    if (wait > 0) co_await Delay(wait);
  }));
  EXPECT_EQ(tree.Tick(), Success) << "a task with nothing to wait for";
  // The lambda captured wait by reference, so the next entry sees the new value and suspends.
  wait = 0.5f;
  EXPECT_EQ(tree.Tick(), Continue);
  RunFor(0.6f);
  EXPECT_EQ(tree.Tick(), Success);
}

TEST_F(BehaviourTreeTest, TheBuilderRefusesMalformedTrees) {
  // Refused in turn: a node left open, an End with nothing open, a decorator without a child, a
  // decorator with two, a second root, and a tree without a root.
  EXPECT_THROW(BehaviourTreeBuilder().Sequence("open").Build(), std::logic_error);
  EXPECT_THROW(BehaviourTreeBuilder().End(), std::logic_error);
  EXPECT_THROW(BehaviourTreeBuilder().Inverter().End().Build(), std::logic_error);
  EXPECT_THROW(
      BehaviourTreeBuilder().Inverter().Condition([] { return true; }).Condition([] { return true; }).End().Build(),
      std::logic_error);
  // No Build is called here, so the second root must be refused as it is added.
  EXPECT_THROW(BehaviourTreeBuilder().Wait(1).Wait(2), std::logic_error);
  EXPECT_THROW(BehaviourTreeBuilder().Build(), std::logic_error);
}

}  // namespace
}  // namespace engine
