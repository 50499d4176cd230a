/*
 * Pins down the order in which the engine calls component steps, frame phases and service phases,
 * and when destruction and scene loads take effect. A recording component and a recording service
 * append lines to one shared list, and tests run frames, take the list and compare it with the
 * expected sequence. Steps from Make come at once, while starts, destruction and loads wait for a
 * frame, so what a test does before running a frame matters as much as the frame itself.
 */
#include <gmock/gmock.h>

#include "engine/container/scope_builder.h"
#include "engine/content/fields.h"
#include "support/world_test.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Shared by the components and services below. The fixture clears it for each test, so nothing
// recorded by an earlier test leaks into a comparison.
std::vector<std::string> steps;

// Writes down each of its steps with the name of its object.
class StepRecorder : public Component {
 public:
  void Describe(Fields& fields) override { FIELD(_spawn); }
  void CreateStep() override { Note("create"); }
  void EnableStep() override { Note("enable"); }
  void Inject(Scope&) override { Note("inject"); }
  // The note comes before the spawn, so the spawner's own start stands ahead of the create steps
  // of what it spawns. With no template set, nothing is spawned.
  void StartStep() override {
    Note("start");
    if (_spawn) _spawn.Instantiate();
  }
  void PhysicsStep() override { Note("physics"); }
  void FrameStep() override { Note("frame"); }
  void LateStep() override { Note("late"); }
  void DisableStep() override { Note("disable"); }
  void DestroyStep() override { Note("destroy"); }

 private:
  // Entries read like "Box create". The name is looked up at each step, and a name given in the
  // JSON is already in place by the create step.
  void Note(const char* step) { steps.push_back(Self().Name() + " " + step); }
  Template _spawn;
};

REGISTER_TYPE(StepRecorder);

class OrderTest : public WorldTest {
 protected:
  OrderTest() {
    steps.clear();
    Write("test/recorded",
          R"({"components": {"StepRecorder": {}}, "children": {"Child": {"components": {"StepRecorder": {}}}}})");
    Write("Scenes/Empty", "{}");
  }
  // Hands over the list and leaves it empty, so each comparison sees only the steps since the last
  // one.
  std::vector<std::string> Take() { return std::exchange(steps, {}); }
};

TEST_F(OrderTest, InstantiatingCreatesAndEnablesAtOnceAndStartsBeforeTheFirstUpdate) {
  const Ref<SceneObject> made = Make(R"({"extends": "test/recorded", "name": "Box"})");
  EXPECT_THAT(Take(), ElementsAre("Box create", "Box enable", "Child create", "Child enable"));
  Scope scope;
  // Injection is not part of Make: it happens only on this call, parent before child.
  scope.InjectTree(*made);
  EXPECT_THAT(Take(), ElementsAre("Box inject", "Child inject"));
  RunFrames();
  EXPECT_THAT(Take(), ElementsAre("Box start", "Child start", "Box physics", "Child physics", "Box frame",
                                  "Child frame", "Box late", "Child late"));
}

TEST_F(OrderTest, AnInactiveObjectStartsOnlyOnceItIsSwitchedOn) {
  const Ref<SceneObject> made = Make(R"({"extends": "test/recorded", "name": "Box", "active": false})");
  RunFrames(2);
  // Two frames passed, yet an object made inactive has had only its create steps.
  EXPECT_THAT(Take(), ElementsAre("Box create", "Child create"));
  made->SetActive(true);
  // The child was enabled along with its parent a line earlier, so it notes an enable and then a
  // disable before any frame runs.
  made->Find("Child")->SetActive(false);
  RunFrames();
  std::vector<std::string> frame = Take();
  // Removes every such entry, so the list below holds however many physics steps the frame ran.
  std::erase(frame, "Box physics");
  EXPECT_THAT(frame, ElementsAre("Box enable", "Child enable", "Child disable", "Box start", "Box frame", "Box late"))
      << "the child never started, as it never came to an update";
}

TEST_F(OrderTest, AFrameRunsItsPhasesInOrderThenDestructionThenTheSceneLoad) {
  std::vector<std::string> order;
  Lifetime owner;
  for (const Enumerator& phase : Enumerators<Phase>()) {
    if (phase.Name.empty()) continue;
    OnPhase(static_cast<Phase>(phase.Value)).Subscribe(owner, [&order, name = std::string(phase.Name)] {
      // A phase that runs several times in a frame is kept only at its first run.
      if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    });
  }
  const Ref<SceneObject> doomed = Make(R"({"extends": "test/recorded", "name": "Doomed"})");
  RunFrames();
  doomed->Destroy();
  World::Current().LoadScene("Empty");
  World::Current().SceneLoaded().Subscribe(owner, [&] { order.push_back("loaded"); });
  doomed->Destroyed().Subscribe(owner, [&] { order.push_back("destroyed"); });
  // Forgets the phases of the earlier frame. Left in the list, they would count as already seen
  // and the frame below would add none of them.
  order.clear();
  RunFrames();
  EXPECT_THAT(order, ElementsAre("Input", "Physics", "Simulate", "Contacts", "Interpolate", "Frame", "Tweens",
                                 "Animation", "InverseKinematics", "RagdollMapping", "Late", "Cameras", "PostLate",
                                 "Presentation", "destroyed", "loaded"));
}

TEST_F(OrderTest, DestroyingIsDeferredIdempotentRecursiveAndDisablesFirst) {
  const Ref<SceneObject> box = Make(R"({"extends": "test/recorded", "name": "Box"})");
  const Ref<SceneObject> child = box->Find("Child");
  RunFrames();
  Take();
  // With time stopped the frame runs no physics step, but frame and late steps still run, even on
  // doomed objects.
  Time().SetScale(0);
  box->Destroy();
  // The second call adds nothing: disable and destroy appear once for each object in the list
  // below.
  box->Destroy();
  EXPECT_TRUE(box) << "until the end of the frame";
  EXPECT_TRUE(box->IsDoomed());
  EXPECT_TRUE(child->IsDoomed());
  RunFrames();
  EXPECT_FALSE(box);
  EXPECT_FALSE(child);
  EXPECT_THAT(Take(), ElementsAre("Box frame", "Child frame", "Box late", "Child late", "Box disable", "Child disable",
                                  "Box destroy", "Child destroy"));
}

TEST_F(OrderTest, ADelayedDestroyWaitsForScaledTime) {
  const Ref<SceneObject> box = SceneObject::Create("Box");
  box->Destroy(1);
  EXPECT_FALSE(box->IsDoomed());
  RunFor(0.9f);
  EXPECT_TRUE(box);
  // Time has reached 0.9 of the 1 second asked for first. Another 0.2 passes that mark, far short
  // of the 10 given here.
  box->Destroy(10);  // An earlier call still stands.
  RunFor(0.2f);
  EXPECT_FALSE(box);
}

TEST_F(OrderTest, AStaleHandleIsFalseAndUsingItCostsOneStepWithOneError) {
  class Poker final : public Component {
   public:
    void FrameStep() override {
      // Counted before the handle is used, so a step that throws still counts.
      ++Pokes;
      Target->SetName("poked");
    }
    Ref<SceneObject> Target;
    int Pokes = 0;
  };
  const Ref<SceneObject> target = SceneObject::Create("Target");
  const Ref<SceneObject> stand = SceneObject::Create("Stand");
  const Ref<Poker> poker = SceneObject::Create("Poker", stand)->Add<Poker>();
  poker->Target = target;
  target->Destroy();
  // Destruction waits for the end of this frame, so the first poke still finds its target. The
  // three frames run later each throw, which makes 4 pokes but just one reported error.
  RunFrames();
  const Ref<SceneObject> reused = SceneObject::Create("Reused");
  // The stale handle is only put to the test if the new object really took over the old slot.
  ASSERT_EQ(reused.Id().Slot, target.Id().Slot);
  EXPECT_FALSE(target) << "a new object in the same slot does not revive the old handle";
  EXPECT_EQ(target.Get(), nullptr);
  EXPECT_THROW(target->Name(), std::logic_error);
  RunFrames(3);
  EXPECT_EQ(poker->Pokes, 4) << "the slip costs one step each time, never the game";
  const auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], ::testing::StartsWith("Stand/Poker (Poker): "));
}

TEST_F(OrderTest, RootsKeptAcrossScenesOutliveALoad) {
  const Ref<SceneObject> kept = SceneObject::Create("Kept");
  const Ref<SceneObject> keptChild = SceneObject::Create("KeptChild", kept);
  const Ref<SceneObject> passing = SceneObject::Create("Passing");
  kept->KeepAcrossScenes();
  // A scene may be given with or without its folder. SceneName reports the short form either way.
  EXPECT_TRUE(World::Current().LoadScene("Scenes/Empty"));
  RunFrames();
  EXPECT_TRUE(kept);
  EXPECT_TRUE(keptChild);
  EXPECT_FALSE(passing);
  EXPECT_EQ(World::Current().SceneName(), "Empty");
  EXPECT_FALSE(World::Current().LoadScene("Nowhere"));
  EXPECT_EQ(TakeErrors().size(), 1u);
}

// A scene that breaks a rule is refused before the old one is touched: the old scene keeps running, and the
// fallback follows at the next frame; a broken fallback, or one already there, leaves the player where they are.
TEST_F(OrderTest, ABrokenSceneLeavesTheOldOneStandingAndSendsThePlayerToTheFallback) {
  Write("Scenes/Menu", R"({"children": {"Title": {}}})");
  Write("Scenes/Broken", R"({"children": {"Box": {"components": {"StepRecorder": {"_noSuchField": 1}}}}})");
  World& world = World::Current();
  world.SetFallbackScene("Menu");
  world.LoadScene("Empty");
  RunFrames();
  const Ref<SceneObject> standing = Make(R"({"extends": "test/recorded", "name": "Standing"})");
  RunFrames();
  Take();

  // The call succeeds because the scene exists. Its unknown field comes to light only when the
  // load is carried out during the step.
  EXPECT_TRUE(world.LoadScene("Broken"));
  // A single step stops between the refusal and the fallback, which arrives with the next frame.
  world.Step(1.0f / 30);
  EXPECT_TRUE(standing) << "the old scene stands while the broken one is refused";
  EXPECT_EQ(world.SceneName(), "Empty");
  EXPECT_THAT(Take(), ::testing::AllOf(::testing::Contains("Standing frame"),
                                       ::testing::Each(::testing::Not(::testing::StartsWith("Box")))))
      << "the old scene ran on, and the broken scene's copy ran no step";
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr("Scenes/Broken"));
  RunFrames();
  EXPECT_EQ(world.SceneName(), "Menu");
  EXPECT_FALSE(standing);

  world.LoadScene("Broken");
  RunFrames();
  EXPECT_EQ(world.SceneName(), "Menu") << "already at the fallback: it stays";
  EXPECT_EQ(TakeErrors().size(), 1u);
}

class Phases : public Service {
 public:
  explicit Phases(std::string name) : _name(std::move(name)) {}
  void Initialize() override { steps.push_back(_name + " initialize"); }
  // The object is made while the service starts, so its create and enable steps fall inside this
  // call. Its own start step waits until every service has started, and still comes before the
  // first post-start.
  void Start() override {
    steps.push_back(_name + " start");
    SceneObject::Create(_name + "'s")->Add<StepRecorder>();
  }
  void PostStart() override { steps.push_back(_name + " post-start"); }

 private:
  std::string _name;
};

struct Other final : Phases {
  Other() : Phases("b") {}
};

TEST_F(OrderTest, AScopeRunsItsPhasesInRegistrationOrder) {
  Scope scope;
  ScopeBuilder builder(scope);
  builder.OnBuilt([](Scope&) { steps.push_back("built"); });
  builder.Add<Phases>(std::string("a"));
  builder.Add<Other>();
  scope.Build();
  EXPECT_THAT(Take(),
              ElementsAre("built", "a initialize", "b initialize", "a start", "a's create", "a's enable", "b start",
                          "b's create", "b's enable", "a's start", "b's start", "a post-start", "b post-start"));
  scope.Dispose();
}

TEST_F(OrderTest, StartStepsOfWhatStartStepsSpawnRunBeforeTheirFirstUpdate) {
  Write("test/spawner", R"({"components": {"StepRecorder": {"_spawn": "test/recorded"}}})");
  Make(R"({"extends": "test/spawner", "name": "Spawner"})");
  Take();
  RunFrames();
  const std::vector<std::string> frame = Take();
  // A step that never ran gets the index past the end, so it cannot pass as the earlier of two.
  const auto at = [&](const std::string& step) { return std::find(frame.begin(), frame.end(), step) - frame.begin(); };
  EXPECT_LT(at("recorded start"), at("recorded frame"));
  EXPECT_LT(at("Child start"), at("Child frame"));
  EXPECT_LT(at("Spawner start"), at("recorded create"));
}

}  // namespace
}  // namespace engine
