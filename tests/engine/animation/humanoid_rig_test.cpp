/*
 * Puts a mannequin into a test world, drives its animator through parameters and direct plays, and
 * checks the result in bone positions, state names and layer weights. Spawn keeps the latest
 * figure for Rig(), so a second call changes what Rig() returns while the earlier figure stays in
 * the world. Tests set a parameter first, let frames run, and then read, because poses and states
 * change as the world steps. The clip lengths and the controller refusal are checked on loaded
 * content alone.
 */
#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/render/shape.h"
#include "support/world_test.h"

namespace engine {
namespace {

constexpr float kWalkSpeed = 2;  // Units a second that the walk is made for at a "WalkSpeed" of 1.
// Height of a foot bone, not of the sole, while the foot is on the floor. The walk test allows it
// 0.005 above this and 0.01 below.
constexpr float kAnkleHeight = 0.08f;

class HumanoidRig : public WorldTest {
 protected:
  // A mannequin facing +x, as the game places one on the play plane.
  Ref<Animator> Spawn(const std::string& path = "characters/humanoid") {
    // The doubled braces are fmt's escapes, so the text becomes {"extends":
    // "characters/humanoid"}. The 90 degree yaw turns the forward axis from +z to +x, and the
    // tests below rely on it: x is ahead and z is sideways.
    _rig = Make(fmt::format(R"({{"extends": "{}"}})", path), {Vec3(0), Euler(0, 90, 0)});
    return _rig->Get<Animator>();
  }
  Ref<SceneObject> Rig() const { return _rig; }

 private:
  Ref<SceneObject> _rig;
};

TEST_F(HumanoidRig, EveryClipHasItsLengthAndLoopsOrNot) {
  struct Case {
    const char* Clip;
    float Length;
    bool Loops;
  };
  const Case cases[] = {
      {"idle", 3, true},    {"walk", 0.7f, true},      {"dance", 1, true},         {"crawl", 1.2f, true},
      {"stun", 1.6f, true}, {"impact", 0.7f, false},   {"stagger", 1.2f, false},   {"jump", 1.1f, false},
      {"aim", 2, true},     {"get_up_back", 2, false}, {"get_up_front", 2, false}, {"attack", 0.8f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Clip);
    // The file name is joined to the folder here, so a case's Clip is a file name and not a state
    // or clip name.
    const Asset<AnimationClip> clip = LoadAsset<AnimationClip>(std::string("animation/humanoid/") + c.Clip);
    EXPECT_FLOAT_EQ(clip->Length(), c.Length);
    EXPECT_EQ(clip->Loops(), c.Loops);
  }
  // The attackers' slot is found by the clip's name, not its file's.
  const Ref<Animator> animator = Spawn();
  EXPECT_FLOAT_EQ(animator->ClipLength("Attack1"), 0.8f);
}

TEST_F(HumanoidRig, StandsOnTheFloorAboutOnePointEightTallFacingPlusX) {
  const Ref<Animator> animator = Spawn();
  RunFrames(3);
  const float head = animator->Bone(HumanBone::Head)->Position().y;
  // With the skull reaching 0.3 above the bone, the bounds of 1.4 and 1.6 allow a total height of
  // 1.7 to 1.9.
  EXPECT_GT(head, 1.4f);
  EXPECT_LT(head, 1.6f);  // The skull's top sits about 0.3 above the head bone.
  for (const HumanBone foot : {HumanBone::LeftFoot, HumanBone::RightFoot}) {
    EXPECT_NEAR(animator->Bone(foot)->Position().y, kAnkleHeight, 0.03f);
  }
  // The left side is the far one (+z) when the figure faces +x.
  EXPECT_GT(animator->Bone(HumanBone::LeftHand)->Position().z, animator->Bone(HumanBone::RightHand)->Position().z);
  // The x part of a unit forward vector is the cosine of the turn away from +x, so 0.05 lets the
  // idle sway the hips by about 18 degrees.
  EXPECT_NEAR(animator->Bone(HumanBone::Hips)->Forward().x, 1, 0.05f);
}

TEST_F(HumanoidRig, BothDressesHaveTwentyToFortyShapesInTheirOwnColours) {
  const auto shapes = [](const Ref<SceneObject>& root) { return root->GetAllInChildren<Shape>(); };
  Spawn();
  // Shapes and colour are taken before the second Spawn, because Rig() means the cream figure from
  // then on.
  const auto amber = shapes(Rig());
  const Color amberBody = Rig()->Find("Pelvis")->Get<Shape>()->GetColor();
  Spawn("characters/mannequin_cream");
  const auto cream = shapes(Rig());
  const Color creamBody = Rig()->Find("Pelvis")->Get<Shape>()->GetColor();
  for (const size_t count : {amber.size(), cream.size()}) {
    EXPECT_GE(count, 20u);
    EXPECT_LE(count, 40u);
  }
  EXPECT_NE(amberBody, creamBody);
}

// The walk is keyed for one speed: a planted foot must hold still in the world while the body moves at it.
TEST_F(HumanoidRig, APlantedFootDoesNotSkateAtTheWalkSpeed) {
  const Ref<Animator> animator = Spawn();
  animator->SetBool("Walk", true);
  const Ref<SceneObject> feet[] = {animator->Bone(HumanBone::LeftFoot), animator->Bone(HumanBone::RightFoot)};
  const auto step = [&] {
    // The root is moved before the frame runs, so the bones read afterwards hold both this step
    // and the new pose. The foot's backward motion in the clip has to cancel the step for the foot
    // to stay in place.
    Rig()->SetPosition(Rig()->Position() + Rig()->Forward() * (kWalkSpeed * kFrame));
    RunFrames(1);
  };
  for (int i = 0; i < 30; ++i) step();  // Past the fade in.
  ASSERT_TRUE(animator->IsInState("Walk"));

  Vec3 last[2] = {feet[0]->Position(), feet[1]->Position()};
  int planted = 0;
  float worst = 0;
  const float start = Rig()->Position().x;
  for (int frame = 0; frame < 90; ++frame) {
    step();
    for (int i = 0; i < 2; ++i) {
      const Vec3 now = feet[i]->Position();
      // A foot counts as planted only if it was low, under 0.085, in this frame and the one
      // before. Frames of landing and lifting, where it rightly moves, are left out.
      if (now.y < kAnkleHeight + 0.005f && last[i].y < kAnkleHeight + 0.005f) {
        ++planted;
        // Keeps the largest slip across the floor in a single frame, not the sum of the slips.
        worst = std::max(worst, std::hypot(now.x - last[i].x, now.z - last[i].z));
      }
      // A foot never sinks into the floor.
      EXPECT_GT(now.y, kAnkleHeight - 0.01f);
      // Stored after the comparison, or the foot would be measured against itself.
      last[i] = now;
    }
  }
  // The root may move by the 90 steps alone. A clip that also shifted the root would show here and
  // spoil the measure of the feet.
  EXPECT_NEAR(Rig()->Position().x - start, 90 * kWalkSpeed * kFrame, 1e-3f);
  // Two feet over 90 frames give 180 samples, of which half would be 90; 60 leaves room for the
  // landing and lifting frames. It also keeps the slip check from passing on a worst of 0 that was
  // never updated.
  EXPECT_GT(planted, 60);  // Each foot stands for about half the stride.
  EXPECT_LT(worst, 0.012f) << "the body moves " << kWalkSpeed * kFrame << " a frame";
}

TEST_F(HumanoidRig, TheControllerReachesEachStateByTheGamesParameters) {
  struct Case {
    const char* Parameter;
    bool Trigger;
    const char* State;
    bool BackToIdle;  // Once its clip is over.
  };
  const Case cases[] = {
      {"Walk", false, "Walk", false},
      {"Dance", false, "Dance", false},
      {"InStun", false, "Stun", false},
      {"Crawl", false, "Crawl", false},
      {"Impact", true, "Impact", true},
      {"StableImpact", true, "StableImpact", true},
      {"Jump", true, "Jump", true},
      {"GetUpFromBack", true, "GetUpFromBack", true},
      {"GetUpFromFront", true, "GetUpFromFront", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Parameter);
    // A fresh figure for each case, destroyed at the end of the loop, so no parameter or running
    // fade carries over to the next.
    const Ref<Animator> animator = Spawn();
    RunFrames(2);
    ASSERT_TRUE(animator->IsInState("Idle"));
    if (c.Trigger) {
      animator->SetTrigger(c.Parameter);
    } else {
      animator->SetBool(c.Parameter, true);
    }
    RunFrames(2);
    EXPECT_TRUE(animator->IsInState(c.State));
    if (c.BackToIdle) {
      // The length is read while the one-shot state is current, before it hands over to Idle. A
      // state of 1.1 seconds gets 1.6, the last half second being for the way back.
      RunFor(animator->CurrentState().Length + 0.5f);
    } else {
      animator->SetBool(c.Parameter, false);
      // Past the slowest fade in, the crawl's.
      RunFor(1.6f);
    }
    EXPECT_TRUE(animator->IsInState("Idle"));
    Rig()->Destroy();
  }
}

TEST_F(HumanoidRig, AStunInterruptsTheWalkAndTheAttackSlotPlaysAndEnds) {
  const Ref<Animator> animator = Spawn();
  animator->SetBool("Walk", true);
  RunFor(0.5f);
  animator->SetBool("InStun", true);
  // Both parameters change before the next frame, so the animator meets them together. With Walk
  // off, Idle is where the figure goes once the stun ends.
  animator->SetBool("Walk", false);
  RunFrames(2);
  EXPECT_TRUE(animator->IsInState("Stun"));

  animator->SetBool("InStun", false);
  RunFor(0.5f);
  animator->Play("Attack1", 0.1f);
  RunFrames(2);
  EXPECT_TRUE(animator->IsInState("Attack1"));
  // The clip lasts 0.8 seconds, so 1.2 leaves 0.4 for the return to Idle, which no parameter asks
  // for.
  RunFor(1.2f);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(HumanoidRig, AimFadesTheArmsOutInFrontWithItsParameter) {
  const Ref<Animator> animator = Spawn();
  const Ref<SceneObject> hand = animator->Bone(HumanBone::RightHand);
  const Ref<SceneObject> shoulder = animator->Bone(HumanBone::RightUpperArm);
  const int layer = animator->LayerIndex("Aim");
  // An assertion rather than an expectation, since the weight reads below need an index that
  // belongs to a layer above the first.
  ASSERT_GT(layer, 0);
  RunFrames(2);
  EXPECT_EQ(animator->LayerWeight(layer), 0);
  EXPECT_LT(hand->Position().y, shoulder->Position().y - 0.4f);  // Hanging by the side.

  animator->SetFloat("Aim", 1);
  RunFrames(1);
  // The weight equals the parameter after one frame, so the layer has no fade of its own; a
  // gradual aim has to come from whoever sets the float.
  EXPECT_EQ(animator->LayerWeight(layer), 1);
  // Held out ahead (+x) at about shoulder height, while the legs are still the idle's.
  EXPECT_NEAR(hand->Position().y, shoulder->Position().y, 0.15f);
  EXPECT_GT(hand->Position().x - shoulder->Position().x, 0.45f);
  EXPECT_NEAR(animator->Bone(HumanBone::LeftFoot)->Position().y, kAnkleHeight, 0.03f);

  animator->SetFloat("Aim", 5);  // Clamped.
  RunFrames(1);
  EXPECT_EQ(animator->LayerWeight(layer), 1);
}

TEST_F(HumanoidRig, ALayerWeightMustFollowAFloat) {
  // Declares "Aim" as a Bool and then names it as the weight of the layer "Top". Both clips exist,
  // so the mismatch is what the load has to stop at.
  Write("test/weighted", R"({"type": "AnimatorController", "parameters": {"Aim": "Bool"},
      "layers": [{"name": "Base", "defaultState": "A", "states": {"A": {"clip": "animation/humanoid/idle"}}},
                 {"name": "Top", "weightParameter": "Aim", "defaultState": "A",
                  "states": {"A": {"clip": "animation/humanoid/aim"}}}]})");
  try {
    World::Current().Files().LoadAsset("test/weighted");
    // Reached only when the load throws nothing. The catch below takes ContentError alone, so
    // another kind of exception fails the test as well.
    ADD_FAILURE() << "a bool weight was taken";
  } catch (const ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("weight parameter of layer \"Top\""), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace engine
