/*
 * Builds a model with an aiming head and a reaching arm under one RigGroup, then checks the head's
 * turn and the weights the group hands out. No animation plays here, so tests put the head back to
 * its neutral rotation by hand before a frame whose turn they measure; otherwise the last solve
 * would be the starting pose of the next.
 */
#include "engine/animation/rig.h"

#include "engine/animation/aim_ik.h"
#include "engine/animation/two_bone_ik.h"
#include "support/world_test.h"

namespace engine {
namespace {

// A head on a neck at the origin looking along +z, with a point to look at, and an arm whose hand reaches for a goal.
class RigTest : public WorldTest {
 protected:
  RigTest() {
    // The designed weights, 0.8 for the head and 0.5 for the arm, differ from each other and from
    // 0 and 1, so a restore that mixes them up or falls back to full weight shows.
    _model = Make(R"({
      "components": {"RigGroup": {"_rigs": ["Neck/Head", "Arm"]}},
      "children": {
        "Neck": {"children": {"Head": {"position": [0, 1, 0], "components": {
          "AimIK": {"_bone": ".", "_target": "Look", "_maxAngle": 60, "_weight": 0.8}}}}},
        "Look": {"position": [5, 1, 0]},
        "Arm": {"components": {"TwoBoneIK": {"_upper": "Upper", "_lower": "Lower", "_end": "End", "_target": "Goal",
                                            "_weight": 0.5}},
                "children": {"Upper": {"children": {"Lower": {"position": [0, -1, 0], "children": {
                  "End": {"position": [0, -1, 0]}}}}}}},
        "Goal": {"position": [1, -1, 0]}}})");
    _head = _model->Find("Neck/Head");
    _aim = _head->Get<AimIK>();
    _arm = _model->Find("Arm")->Get<TwoBoneIK>();
    _group = _model->Get<RigGroup>();
  }

  // How far the head's face is turned from +z, in degrees.
  float HeadTurn() const { return Angle(_head->Forward(), Vec3(0, 0, 1)); }
  void Look(Vec3 at) { _model->Find("Look")->SetPosition(at); }

  Ref<SceneObject> _model;
  Ref<SceneObject> _head;
  Ref<AimIK> _aim;
  Ref<TwoBoneIK> _arm;
  Ref<RigGroup> _group;
};

TEST_F(RigTest, TheHeadTurnsItsWeightsShareOfTheWayWithinItsGreatestTurn) {
  struct Case {
    Vec3 look;
    float weight;
    float turn;
  };
  // From the head at height 1, the point (0, 2, 5) is one up and five ahead: atan(1/5) is 11.31
  // degrees, and half of that at weight 0.5. The point (5, 1, 0) is 90 degrees off and is held to
  // 60; at half weight it gives 30, not 45, so the limit comes before the weight. Straight behind
  // also stops at 60.
  for (const Case& c : {Case{{0, 2, 5}, 1, 11.31f}, Case{{0, 2, 5}, 0.5f, 5.65f}, Case{{5, 1, 0}, 1, 60},
                        Case{{5, 1, 0}, 0.5f, 30}, Case{{0, 1, -5}, 1, 60}, Case{{0, 1, 5}, 1, 0}}) {
    Look(c.look);
    _aim->SetWeight(c.weight);
    _head->SetLocalRotation(Quat());  // what the animation would pose each frame
    RunFrames(1);
    EXPECT_NEAR(HeadTurn(), c.turn, 0.05f) << c.look.x << " " << c.look.y << " " << c.look.z << " at " << c.weight;
  }
  _head->SetLocalRotation(Quat());
  _aim->SetTarget({});
  RunFrames(1);
  EXPECT_NEAR(HeadTurn(), 0, 1e-3f) << "without a target the pose stands";
}

TEST_F(RigTest, TheGroupSwitchesEveryRigOffAtOnceAndGivesBackTheDesignedWeightsAtTheEndOfTheFrame) {
  RunFrames(1);
  _group->DisableRig();
  EXPECT_EQ(_aim->Weight(), 0);
  EXPECT_EQ(_arm->Weight(), 0);
  // The first frame has already turned the head, so it is set back to let any turn from a rig
  // still at work show.
  _head->SetLocalRotation(Quat());
  RunFrames(1);
  EXPECT_NEAR(HeadTurn(), 0, 1e-3f) << "switched off, the animated pose stands";

  _group->EnableRig();
  EXPECT_EQ(_aim->Weight(), 0) << "not before the frame is over";
  EXPECT_TRUE(_group->IsRestoring());
  RunFrames(1);
  EXPECT_FLOAT_EQ(_aim->Weight(), 0.8f);
  EXPECT_FLOAT_EQ(_arm->Weight(), 0.5f);

  // Both calls fall in the same frame, so the restore is still pending when the group is switched
  // off. Two frames give a late restore time to show.
  _group->EnableRig();
  _group->DisableRig();
  RunFrames(2);
  EXPECT_EQ(_aim->Weight(), 0) << "switching off again cancels the restore";

  _group->EnableRig();
  _model->Destroy();
  RunFrames(2);  // the pending restore ends with the group, touching nothing
}

}  // namespace
}  // namespace engine
