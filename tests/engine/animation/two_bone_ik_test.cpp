/*
 * Solves a two-bone arm toward a target once a frame and measures where its joints end up. Tests
 * move the target or change the solver's settings, run a frame, and read positions by bone name;
 * nothing moves between setting and running. They cover reach, bone lengths, the side the elbow
 * bends to, blending by weight, and the refusal of bones that form no chain.
 */
#include "engine/animation/two_bone_ik.h"

#include "engine/content/content.h"
#include "support/world_test.h"

namespace engine {
namespace {

// An arm hanging from the origin: upper and lower bones a unit long each, its elbow standing out a little toward -z.
class TwoBoneIKTest : public WorldTest {
 protected:
  TwoBoneIKTest() {
    // The lower bone's -10 degrees tip the hand about 0.17 toward +z, which leaves the elbow on
    // the -z side of the line from shoulder to hand. That slight bend tells the solver which way
    // to fold. "Hint" is not named in the component, so it has no effect until SetHint.
    _rig = Make(R"({
      "components": {"TwoBoneIK": {"_upper": "Upper", "_lower": "Lower", "_end": "End", "_target": "Target"}},
      "children": {
        "Upper": {"children": {"Lower": {"position": [0, -1, 0], "rotation": [-10, 0, 0],
                  "children": {"End": {"position": [0, -1, 0]}}}}},
        "Target": {"position": [1, -1, 0]},
        "Hint": {"position": [0, 0, 5]}}})");
    _ik = _rig->Get<TwoBoneIK>();
  }

  // Find reaches nested objects by bare name: "End" lies two levels below "Upper".
  Vec3 At(std::string_view name) const { return _rig->Find(name)->Position(); }
  void Aim(Vec3 target) { _rig->Find("Target")->SetPosition(target); }

  Ref<SceneObject> _rig;
  Ref<TwoBoneIK> _ik;
};

TEST_F(TwoBoneIKTest, ReachesAReachableTargetWithinAMillimetreAndKeepsItsBones) {
  // The distances from the shoulder are about 1.41, 1.58, 0.54 and 1.9, within the reach of 2:
  // from a tightly folded arm to a nearly straight one.
  for (const Vec3& target : {Vec3(1, -1, 0), Vec3(0, -1.5f, 0.5f), Vec3(-0.3f, 0.2f, 0.4f), Vec3(1.9f, 0, 0)}) {
    Aim(target);
    RunFrames(1);
    EXPECT_LT(Distance(At("End"), target), 1e-3f) << target.x << " " << target.y << " " << target.z;
    // The solver has to turn the bones, not shift them, so both lengths stay 1.
    EXPECT_NEAR(Distance(At("Upper"), At("Lower")), 1, 1e-4f);
    EXPECT_NEAR(Distance(At("Lower"), At("End")), 1, 1e-4f);
  }
}

TEST_F(TwoBoneIKTest, StraightensTowardATargetOutOfReach) {
  Aim({5, -1, 0});
  RunFrames(1);
  const Vec3 toward = Normalized(Vec3(5, -1, 0));
  EXPECT_LT(Distance(At("End"), toward * 2.0f), 1e-3f);
  // Looser than the hand's bound, because a nearly straight arm magnifies errors at the elbow: a
  // hand only 0.0001 short of 2 leaves the elbow 0.01 off the line.
  EXPECT_LT(Distance(At("Lower"), toward), 1e-2f);
}

TEST_F(TwoBoneIKTest, StaysFiniteWithATargetOnTheShoulder) {
  // Shoulder and target coincide, so there is no direction to aim along and normalizing it would
  // divide by zero. Three frames let a bad value feed into the next solve and show.
  Aim({0, 0, 0});
  RunFrames(3);
  for (const char* bone : {"Lower", "End"}) EXPECT_TRUE(IsFinite(At(bone))) << bone;
  EXPECT_NEAR(Distance(At("Upper"), At("Lower")), 1, 1e-4f);
}

TEST_F(TwoBoneIKTest, BendsTowardTheHint) {
  Aim({0, -1.5f, 0});
  RunFrames(1);
  // With the target 1.5 away the elbow stands sqrt(1 - 0.75 * 0.75), about 0.66, off the line, so
  // 0.1 tells the sides apart clearly.
  EXPECT_LT(At("Lower").z, -0.1f) << "without a hint it keeps the way it was bent";
  _ik->SetHint(_rig->Find("Hint"));
  RunFrames(1);
  EXPECT_GT(At("Lower").z, 0.1f);
  EXPECT_LT(Distance(At("End"), {0, -1.5f, 0}), 1e-3f);
}

TEST_F(TwoBoneIKTest, WeightBlendsFromTheAnimatedPose) {
  const Vec3 rest = At("End");
  _ik->SetWeight(0);
  RunFrames(1);
  // Compared exactly: at weight 0 the pose must be left untouched, not solved and blended back.
  EXPECT_EQ(At("End"), rest);

  _ik->SetWeight(0.5f);
  _ik->SetTarget(Vec3(1, -1, 0));
  RunFrames(1);
  const float away = Distance(At("End"), {1, -1, 0});
  // Half weight must leave the hand clear of both ends, at least 0.05 from the target and 0.05
  // nearer to it than at rest.
  EXPECT_GT(away, 0.05f);
  EXPECT_LT(away, Distance(rest, {1, -1, 0}) - 0.05f);
}

TEST_F(TwoBoneIKTest, CodeMayAimJustBeforeTheSolveAndTheEndMayTakeTheTargetsTurn) {
  const Ref<SceneObject> target = _rig->Find("Target");
  target->SetRotation(Euler(0, 90, 0));
  // The handler runs within the frame ahead of the solve, so the hand reaches the new place in
  // that same frame. It holds the local `target` by reference and must not be called once the test
  // body has ended.
  _ik->Solving().Subscribe(*_ik, [&] { target->SetPosition({0, -1, 1}); });
  RunFrames(1);
  EXPECT_LT(Distance(At("End"), {0, -1, 1}), 1e-3f);
  EXPECT_GT(Angle(_rig->Find("End")->Rotation(), target->Rotation()), 1) << "keeps its own turn unless told";

  Write("test/matching", R"({"components": {"TwoBoneIK": {"_upper": "U", "_lower": "U/L", "_end": "U/L/E",
      "_target": "T", "_matchRotation": true}}, "children": {"U": {"children": {"L": {"position": [0, -1, 0],
      "children": {"E": {"position": [0, -1, 0]}}}}}, "T": {"position": [1, -1, 0], "rotation": [0, 90, 0]}}})");
  const Ref<SceneObject> matching = Template("test/matching").Instantiate();
  RunFrames(1);
  EXPECT_LT(Angle(matching->Find("E")->Rotation(), Euler(0, 90, 0)), 0.01f);
}

TEST_F(TwoBoneIKTest, TheChainMustBeParentAndChildren) {
  // A, B and C are siblings, so no bone carries the next. The refusal comes while the object is
  // being made, before any frame.
  EXPECT_THROW(Make(R"({"components": {"TwoBoneIK": {"_upper": "A", "_lower": "B", "_end": "C"}},
      "children": {"A": {}, "B": {}, "C": {}}})"),
               ContentError);
}

}  // namespace
}  // namespace engine
