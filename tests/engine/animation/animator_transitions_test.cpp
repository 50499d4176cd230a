/*
 * Checks when an animator changes state and what the change does to its pose and parameters. Each
 * test writes a small controller through Make, sets parameters, and runs a few frames, because
 * conditions are looked at as frames pass and not in the setters. Play is the exception and
 * switches state at once. Most transitions have a fade of 0, so state and height change in the
 * same frame; the cross-fade tests use a real fade. The last two tests cover controllers refused
 * at load and wrong names used at run time.
 */
#include "engine/animation/animator_fixture.h"
#include "engine/content/content.h"

namespace engine {
namespace {

using AnimatorTransitions = AnimatorTest;

// A format string: doubled braces come out as single ones, and the lone {} takes the condition.
// The clips hold the heights 0 and 1, so the height tells which state is shown.
constexpr const char* kTwoStates =
    R"("A": {{"clip": "test/low", "transitions": [{{"to": "B", "when": ["{}"], "fade": 0}}]}},
                                      "B": {{"clip": "test/high"}})";

TEST_F(AnimatorTransitions, ConditionsOfEachKindDecide) {
  struct Case {
    const char* Parameter;
    const char* Condition;
    std::function<void(Animator&)> Set;
    bool Moves;
  };
  // The rows at 0.5 and -1 sit exactly on their limits and must not move, as > and < are strict.
  // Rows whose condition would hold at zero, such as P != 3, set a default that makes it false at
  // first.
  const Case cases[] = {
      {R"("P": "Bool")", "P", [](Animator& a) { a.SetBool("P", true); }, true},
      {R"("P": "Bool")", "P", [](Animator& a) { a.SetBool("P", false); }, false},
      {R"("P": {"type": "Bool", "default": 1})", "!P", [](Animator& a) { a.SetBool("P", false); }, true},
      {R"("P": "Trigger")", "P", [](Animator& a) { a.SetTrigger("P"); }, true},
      {R"("P": "Trigger")", "P", [](Animator& a) { a.SetTrigger("P"), a.ResetTrigger("P"); }, false},
      {R"("P": "Float")", "P > 0.5", [](Animator& a) { a.SetFloat("P", 0.6f); }, true},
      {R"("P": "Float")", "P > 0.5", [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
      {R"("P": {"type": "Float", "default": 1})", "P < 0.5", [](Animator& a) { a.SetFloat("P", 0.4f); }, true},
      {R"("P": "Int")", "P == 3", [](Animator& a) { a.SetInt("P", 3); }, true},
      {R"("P": "Int")", "P == 3", [](Animator& a) { a.SetInt("P", 4); }, false},
      {R"("P": {"type": "Int", "default": 3})", "P != 3", [](Animator& a) { a.SetInt("P", 2); }, true},
      {R"("P": "Int")", "P > 1", [](Animator& a) { a.SetInt("P", 2); }, true},
      {R"("P": "Int")", "P < -1", [](Animator& a) { a.SetInt("P", -1); }, false},
  };
  for (const Case& c : cases) {
    const Ref<Animator> animator = Make(c.Parameter, fmt::format(kTwoStates, c.Condition));
    // Time for a condition that wrongly holds from the start to fire before the parameter is set.
    RunFrames(2);
    ASSERT_TRUE(animator->IsInState("A")) << c.Condition;
    c.Set(*animator);
    RunFrames(1);
    EXPECT_EQ(animator->IsInState("B"), c.Moves) << c.Condition;
    EXPECT_FLOAT_EQ(Height(animator), c.Moves ? 1 : 0) << c.Condition;
    // Each row makes an object of its own, so the last one is removed before the next is added.
    animator->Self().Destroy();
  }
}

TEST_F(AnimatorTransitions, ATriggerIsConsumedOnlyByTheTransitionThatTakesIt) {
  const Ref<Animator> animator = Make(R"("Go": "Trigger", "Ready": "Bool")", R"(
      "A": {"clip": "test/low", "transitions": [{"to": "B", "when": ["Go", "Ready"], "fade": 0}]},
      "B": {"clip": "test/high", "transitions": [{"to": "A", "when": ["Go"], "fade": 0}]})");
  // Go alone does not satisfy the way out of A, which also needs Ready. B leaves on Go alone, so a
  // trigger that outlived the first transition would send the animator straight back to A.
  animator->SetTrigger("Go");
  RunFrames(3);
  EXPECT_TRUE(animator->IsInState("A"));
  EXPECT_TRUE(animator->GetBool("Go")) << "kept while the other condition fails";

  animator->SetBool("Ready", true);
  RunFrames(3);
  EXPECT_TRUE(animator->IsInState("B")) << "taken once, not bounced back by the same trigger";
  EXPECT_FALSE(animator->GetBool("Go"));
}

TEST_F(AnimatorTransitions, AnyStateInterruptsFromEveryStateButDoesNotRestartItsOwn) {
  const Ref<Animator> animator = Make(R"("Hit": "Trigger", "Walk": "Bool")", R"(
      "A": {"clip": "test/low", "transitions": [{"to": "B", "when": ["Walk"], "fade": 0}]},
      "B": {"clip": "test/high"},
      "Hurt": {"clip": "test/rise", "transitions": [{"to": "A", "exitTime": 1, "fade": 0}]})",
                                      R"([{"to": "Hurt", "when": ["Hit"], "fade": 0}])");
  Listen(animator);
  for (const char* from : {"A", "B"}) {
    // Walk decides where Hit strikes: false keeps the animator in A, true moves it to B first.
    animator->SetBool("Walk", std::string_view(from) == "B");
    RunFrames(2);
    ASSERT_TRUE(animator->IsInState(from));
    animator->SetTrigger("Hit");
    RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Hurt")) << from;
    // Hurt leads back to A, and with Walk still set A would go on to B before the check.
    animator->SetBool("Walk", false);
    // About a third of a second, still well inside the 1 s that Hurt lasts before its exit time.
    RunFrames(10);
    animator->SetTrigger("Hit");
    RunFrames(1);
    EXPECT_TRUE(animator->GetBool("Hit")) << "toSelf is off, so the trigger waits";
    // Left set, the trigger would fire as soon as Hurt is left for A and lead back into Hurt.
    animator->ResetTrigger("Hit");
    RunFor(1);
    EXPECT_TRUE(animator->IsInState("A")) << "left at its exit time";
  }
}

TEST_F(AnimatorTransitions, ExitTimeBelowOneFiresInEachLoop) {
  const Ref<Animator> animator = Make(R"("Late": "Bool")", R"(
      "A": {"clip": "test/rise", "transitions": [{"to": "B", "when": ["Late"], "exitTime": 0.5, "fade": 0}]},
      "B": {"clip": "test/high"})");
  RunFor(0.7f);
  animator->SetBool("Late", true);
  // Late was set at 0.7, after this loop's exit point at 0.5. At 1.2 the next one, 1.5, is still
  // ahead; the 0.4 s that follow carry the clip to 1.6 and past it.
  RunFor(0.5f);
  EXPECT_TRUE(animator->IsInState("A")) << "the half-way point of this loop has passed";
  RunFor(0.4f);
  EXPECT_TRUE(animator->IsInState("B"));
}

TEST_F(AnimatorTransitions, CrossFadeBlendsHalfWayAndLeavesTheOldStateAtItsEnd) {
  const Ref<Animator> animator = Make(R"("Go": "Bool")", R"(
      "A": {"clip": "test/low", "transitions": [{"to": "B", "when": ["Go"], "fade": 0.4}]},
      "B": {"clip": "test/high"})");
  Listen(animator);
  RunFrames(1);
  animator->SetBool("Go", true);
  RunFrames(1);
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_TRUE(animator->IsInState("B"));
  // The frame that takes the transition starts the fade at weight 0, so B already counts as the
  // current state while the box still stands at A's height.
  EXPECT_FLOAT_EQ(Height(animator), 0);
  RunFrames(6);  // 0.2 of the 0.4 s.
  EXPECT_NEAR(Height(animator), 0.5f, 1e-4f);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"+A", "+B"}));
  RunFrames(6);
  EXPECT_FALSE(animator->IsInTransition());
  // Twelve frames after its start the fade has lasted its 0.4 s; only now is A left.
  EXPECT_FLOAT_EQ(Height(animator), 1);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"+A", "+B", "-A"}));
}

TEST_F(AnimatorTransitions, PlayCrossFadesAndRestartsTheCurrentState) {
  const Ref<Animator> animator = Make("", R"("A": {"clip": "test/low"}, "B": {"clip": "test/rise"})");
  RunFrames(1);
  animator->Play("B", 0.1f);
  RunFor(0.5f);
  // B's time runs from Play and not from the end of the fade, so the 0.1 s of fading are part of
  // the 0.5.
  EXPECT_NEAR(animator->CurrentState().NormalizedTime, 0.5f, 1e-3f);
  animator->Play("B");
  EXPECT_EQ(animator->CurrentState().NormalizedTime, 0);
  RunFrames(1);
  // The clip rises one unit a second, so one frame after the restart the height equals the frame's
  // length.
  EXPECT_NEAR(Height(animator), WorldTest::kFrame, 1e-4f);
}

TEST_F(AnimatorTransitions, BrokenControllersAreRefused) {
  // A clip that does load, so a row that names it is refused for its own mistake.
  HoldClip("test/x", 0);
  // In turn: an unknown target, an unknown parameter, a bare Float as condition, a Bool compared
  // with a number, a limit that is no number, a transition with neither condition nor exit time, a
  // speed parameter that is an Int, a state with nothing to play, and a default state that does
  // not exist.
  const char* broken[] = {
      R"("states": {"A": {"clip": "test/x", "transitions": [{"to": "Nowhere", "exitTime": 1}]}})",
      R"("states": {"A": {"clip": "test/x", "transitions": [{"to": "A", "when": ["Missing"]}]}})",
      R"("states": {"A": {"clip": "test/x", "transitions": [{"to": "A", "when": ["F"]}]}})",
      R"("states": {"A": {"clip": "test/x", "transitions": [{"to": "A", "when": ["B > 1"]}]}})",
      R"("states": {"A": {"clip": "test/x", "transitions": [{"to": "A", "when": ["I > one"]}]}})",
      R"("states": {"A": {"clip": "test/x", "transitions": [{"to": "A"}]}})",
      R"("states": {"A": {"clip": "test/x", "speedParameter": "I"}})",
      R"("states": {"A": {}})",
      R"("states": {"A": {"clip": "test/x"}}, "defaultState": "B")",
  };
  int file = 0;
  for (const char* layer : broken) {
    std::string json = fmt::format(R"({{"type": "AnimatorController", "parameters": {{"F": "Float", "B": "Bool",
        "I": "Int"}}, "layers": [{{"name": "Base", "defaultState": "A", {}}}]}})",
                                   layer);
    if (std::string_view(layer).find("defaultState") != std::string_view::npos) {
      // This row brings its own default state, so the common one is cut out to avoid a doubled
      // key. The 21 characters are exactly the text searched for, with its comma and space.
      json.replace(json.find(R"("defaultState": "A", )"), 21, "");
    }
    const std::string path = fmt::format("test/broken{}", ++file);
    Write(path, json);
    EXPECT_THROW(LoadAsset<AnimatorController>(path), ContentError) << layer;
  }
}

TEST_F(AnimatorTransitions, UnknownParametersAndStatesAreLoggedAndIgnored) {
  const Ref<Animator> animator = Make(R"("Walk": "Bool")", R"("A": {"clip": "test/low"})");
  animator->SetFloat("Walk", 1);
  animator->SetBool("Run", true);
  animator->Play("Fly");
  // One error each for a Float written to a Bool, an unknown parameter and an unknown state. None
  // of them throws, and Walk and the state stay as they were.
  EXPECT_EQ(TakeErrors().size(), 3u);
  EXPECT_FALSE(animator->GetBool("Walk"));
  EXPECT_TRUE(animator->IsInState("A"));
}

}  // namespace
}  // namespace engine
