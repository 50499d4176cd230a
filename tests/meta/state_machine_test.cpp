/*
 * Pins down how the state machine files, enters, leaves and updates its states. The test states
 * write each call they receive to a shared Journal, which reaches them through the scope, so a
 * test reads back one ordered list covering all of them. States are filed by type: AddState
 * injects and initialises one, and ChangeState finds it by that type, leaves the current state and
 * enters the new one. Updates reach the current state only after a pause that every successful
 * change starts afresh.
 */
#include "meta/kit/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/container/scope_builder.h"
#include "support/world_test.h"

namespace meta::fighting {
namespace {

using engine::Scope;

// What the states hear, in order, as "Name.Operation".
struct Journal final : engine::Object {
  std::vector<std::string> Lines;
  std::vector<float> Deltas;
};

class HeroState : public IState {
 public:
  explicit HeroState(std::string name) : _name(std::move(name)) {}
  // Has to come before Init, which already writes to the journal.
  void Inject(Scope& scope) override { _journal = &scope.Get<Journal>(); }
  void Init() override { Note("Init"); }
  void OnEnter() override {
    // Written before the hook runs, so when the hook changes state this line still stands ahead of
    // those the inner change writes.
    Note("Enter");
    if (OnEntered) OnEntered();
  }
  void OnExit() override { Note("Exit"); }
  void Update(float deltaTime) override {
    Note("Update");
    _journal->Deltas.push_back(deltaTime);
  }

  // Empty unless a test sets it, and calling an empty std::function throws, hence the check in
  // OnEnter.
  std::function<void()> OnEntered;

 private:
  void Note(const char* what) { _journal->Lines.push_back(_name + "." + what); }

  std::string _name;
  engine::Ref<Journal> _journal;
};

// The states differ in type as well as in name because the type is what the machine looks them up
// by.
struct Idle final : HeroState {
  Idle() : HeroState("Idle") {}
};
struct Move : HeroState {
  Move() : HeroState("Move") {}
};
// A variant's own move, kept under the standard one.
struct HeavyMove final : Move {};
struct Prepare final : HeroState {
  Prepare() : HeroState("Prepare") {}
};

class StateMachineTest : public engine::WorldTest {
 protected:
  StateMachineTest() {
    engine::ScopeBuilder builder(scope);
    builder.AddInstance(&journal);
    scope.Build();
  }
  ~StateMachineTest() override { scope.Dispose(); }

  // Hands over the lines and leaves the list empty, so each check sees only what has happened
  // since the last one.
  std::vector<std::string> Take() { return std::exchange(journal.Lines, {}); }

  // The order matters: the scope is given the journal and the machine is given the scope, so each
  // is built after what it relies on and destroyed before it.
  Journal journal;
  Scope scope;
  StateMachine<HeroState> machine{scope};
};

TEST_F(StateMachineTest, StatesAreInjectedAndInitialisedAsTheyAreAdded) {
  machine.AddState(std::make_unique<Idle>());
  machine.AddState(std::make_unique<Move>());
  EXPECT_EQ(Take(), (std::vector<std::string>{"Idle.Init", "Move.Init"}));
  EXPECT_EQ(machine.CurrentState(), nullptr);
  // Nothing to update before the first change of state.
  machine.Update(0.1f);
  EXPECT_TRUE(Take().empty());
}

// However many changes a frame makes, the next two updates are swallowed and the third reaches the new state with the
// time of its own frame.
TEST_F(StateMachineTest, TheTwoUpdatesAfterAChangeReachNoState) {
  machine.AddState(std::make_unique<Idle>());
  machine.AddState(std::make_unique<Move>());
  // One machine serves all three rounds. If the pauses added up, three changes would swallow six
  // updates, and the third update below would not arrive.
  for (const int changes : {1, 2, 3}) {
    SCOPED_TRACE(changes);
    for (int i = 0; i < changes; ++i) machine.ChangeState<Move>();
    // Drops the Enter and Exit lines of the changes, leaving only updates to be seen.
    Take();
    machine.Update(0.01f);
    machine.Update(0.02f);
    EXPECT_TRUE(Take().empty());
    machine.Update(0.03f);
    EXPECT_EQ(Take(), std::vector<std::string>{"Move.Update"});
    // The swallowed times are lost, not saved up: the state hears 0.03 and not the sum of 0.06.
    EXPECT_EQ(journal.Deltas.back(), 0.03f);
  }
}

TEST_F(StateMachineTest, ChangingStateExitsTheCurrentOneEvenWhenItIsAskedForAgain) {
  machine.AddState(std::make_unique<Idle>());
  machine.AddState(std::make_unique<Move>());
  Take();
  EXPECT_EQ(machine.ChangeState<Idle>(), machine.CurrentState());
  machine.ChangeState<Move>();
  const HeroState* move = machine.CurrentState();
  // Asking for the current state leaves and enters the same object, which the journal shows as
  // Move.Exit followed by Move.Enter.
  machine.ChangeState<Move>();
  EXPECT_EQ(machine.CurrentState(), move);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Idle.Enter", "Idle.Exit", "Move.Enter", "Move.Exit", "Move.Enter"}));
}

TEST_F(StateMachineTest, AStateNeverAddedIsLoggedAndChangesNothing) {
  machine.AddState(std::make_unique<Idle>());
  machine.ChangeState<Idle>();
  // Uses up the pause after entering Idle: two updates are swallowed and the third arrives. The
  // single update at the end can then only be missing if the failed change started a new pause.
  for (int i = 0; i < 3; ++i) machine.Update(0.1f);
  Take();
  EXPECT_EQ(machine.ChangeState<Move>(), nullptr);
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("States not contain meta::fighting::(anonymous namespace)::Move"), std::string::npos)
      << errors[0];
  // Still idle, not exited, and its updates not held back.
  EXPECT_EQ(machine.CurrentState()->ClassName(), "Idle");
  machine.Update(0.1f);
  EXPECT_EQ(Take(), std::vector<std::string>{"Idle.Update"});
}

TEST_F(StateMachineTest, AStandInIsReachedByTheTypeItStandsFor) {
  // Filed under Move alone, so its own type finds nothing although the object is there.
  machine.AddStateAs<Move>(std::make_unique<HeavyMove>());
  EXPECT_TRUE(machine.HasState<Move>());
  EXPECT_FALSE(machine.HasState<HeavyMove>());
  Move* move = machine.ChangeState<Move>();
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->ClassName(), "HeavyMove");
  EXPECT_EQ(machine.ChangeState<HeavyMove>(), nullptr);
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_EQ(machine.CurrentState(), move);
}

// The fighter's prepare state moves on from its own OnEnter: the inner target ends current, and the outer call, whose
// state is no longer current, gives nothing.
TEST_F(StateMachineTest, AChangeFromOnEnterEndsInTheInnerTarget) {
  auto prepare = std::make_unique<Prepare>();
  // Idle is not added yet, which does no harm: the hook runs only when Prepare is entered, and by
  // then Idle is there.
  prepare->OnEntered = [this] { machine.ChangeState<Idle>(); };
  machine.AddState(std::move(prepare));
  machine.AddState(std::make_unique<Idle>());
  Take();
  EXPECT_EQ(machine.ChangeState<Prepare>(), nullptr);
  EXPECT_EQ(machine.CurrentState()->ClassName(), "Idle");
  // Prepare is left while its own OnEnter is still running, so a state must be ready for OnExit
  // before it asks for a change there.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Prepare.Enter", "Prepare.Exit", "Idle.Enter"}));
  // Two changes, one inside the other, still hold back two updates; only the third reaches Idle.
  machine.Update(0.1f);
  machine.Update(0.1f);
  machine.Update(0.1f);
  EXPECT_EQ(Take(), std::vector<std::string>{"Idle.Update"});
}

TEST_F(StateMachineTest, ASecondStateUnderOneKeyIsRefusedAndTheFirstStays) {
  machine.AddState(std::make_unique<Idle>());
  machine.AddState(std::make_unique<Idle>());
  EXPECT_EQ(TakeErrors().size(), 1u);
  // One Init line for two states: the second is turned away before it is initialised.
  EXPECT_EQ(Take(), std::vector<std::string>{"Idle.Init"});
}

}  // namespace
}  // namespace meta::fighting
