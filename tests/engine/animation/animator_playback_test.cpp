/*
 * Plays controllers frame by frame and checks the pose of the box, the events told, and the order
 * of state enters and exits. Most tests build an animator with Make, let time pass with RunFor or
 * RunFrames, then compare a height or the list filled by Listen. In that list a plain name is a
 * clip event, while + and - mark a state entered or left. Tests that need several layers or bones
 * write their controller and object themselves, since Make knows only one layer.
 */
#include "engine/animation/animator_fixture.h"
#include "engine/content/content.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

using AnimatorPlayback = AnimatorTest;
using Names = std::vector<std::string>;

TEST_F(AnimatorPlayback, EventsOfALongFrameFireInOrderOnceEachAcrossTheWrap) {
  const Ref<Animator> animator = Make("", R"("A": {"clip": "test/rise"})");
  Listen(animator);
  Time().SetScale(15);  // Each frame, at most 0.1 s of real time, is 1.5 s of the clip.
  World::Current().Step(0.1f);
  // The first step covers clip time 0 to 1.5: A at 0.25, B at 0.75 and, after the wrap, A at 1.25.
  // The second covers 1.5 to 3, with B at 1.75, A at 2.25 and B at 2.75.
  EXPECT_EQ(Heard(), (Names{"+A", "A", "B", "A"}));
  World::Current().Step(0.1f);
  EXPECT_EQ(Heard(), (Names{"+A", "A", "B", "A", "B", "A", "B"}));
}

TEST_F(AnimatorPlayback, EventsAtTheEdgesOfAClipFireOnce) {
  Write("test/edges", R"({"type": "AnimationClip", "length": 0.5,
      "tracks": [{"path": "Box", "position": [[0, 0]]}],
      "events": [{"time": 0, "name": "Start"}, {"time": 0.5, "name": "End"}]})");
  const Ref<Animator> animator = Make("", R"("A": {"clip": "test/edges"})");
  Listen(animator);
  // Four times the clip's length, so an end event that repeated while the clip is held would be
  // heard again.
  RunFor(2);
  EXPECT_EQ(Heard(), (Names{"+A", "Start", "End"})) << "a clip that does not loop stops at its end";
}

TEST_F(AnimatorPlayback, ACrossFadeFiresTheEventsOfBothStatesInTimeOrder) {
  HoldClip("test/late", 0, 1, R"([{"time": 0.1, "name": "Late"}])");
  const Ref<Animator> animator = Make("", R"("A": {"clip": "test/rise"}, "B": {"clip": "test/late"})");
  Listen(animator);
  RunFor(0.2f);
  animator->Play("B", 0.6f);
  RunFor(0.7f);
  // Counted from Play, with A's clip already at 0.2: its event A comes after 0.05 s, Late after
  // 0.1, its event B after 0.55, and the fade ends at 0.6 with -A. The old state's clip therefore
  // keeps running and telling events while it fades out.
  EXPECT_EQ(Heard(), (Names{"+A", "+B", "A", "Late", "B", "-A"}));
}

TEST_F(AnimatorPlayback, ExitIsToldOnInterruptionDisableAndDestruction) {
  const Ref<Animator> animator = Make("", R"("A": {"clip": "test/low"}, "B": {"clip": "test/high"},
      "C": {"clip": "test/rise"})");
  Listen(animator);
  RunFrames(1);
  animator->Play("B", 1);
  RunFrames(3);
  const float midFade = Height(animator);
  animator->Play("C", 1);
  // Both states of the fade that was cut off are left, the older first, before C is entered.
  EXPECT_EQ(Heard(), (Names{"+A", "+B", "-A", "-B", "+C"}));
  RunFrames(1);
  EXPECT_NEAR(Height(animator), midFade, 0.05f) << "fades from the pose it was cut off in";

  animator->SetEnabled(false);
  // No frame has run since the switch, so the exit is told within SetEnabled itself.
  EXPECT_EQ(Heard().back(), "-C");
  animator->SetEnabled(true);
  RunFrames(1);
  EXPECT_EQ(Heard().back(), "+A") << "turned on again, it starts over";
  animator->Self().Destroy();
  RunFrames(1);
  EXPECT_EQ(Heard().back(), "-A");
}

TEST_F(AnimatorPlayback, SpeedAndItsParameterScaleTimeAndZeroHolds) {
  const Ref<Animator> animator =
      Make(R"("Pace": {"type": "Float", "default": 1})", R"("A": {"clip": "test/rise", "speed": 0.5,
      "speedParameter": "Pace"})");
  RunFor(0.4f);
  // The clip lasts 1 s, so 0.4 s at 0.5 times Pace 1 gives 0.2. With Pace at 4 the next 0.1 s adds
  // another 0.2.
  EXPECT_NEAR(animator->CurrentState().NormalizedTime, 0.2f, 1e-3f);
  animator->SetFloat("Pace", 4);
  RunFor(0.1f);
  EXPECT_NEAR(animator->CurrentState().NormalizedTime, 0.4f, 1e-3f);
  animator->SetFloat("Pace", 0);
  const float held = Height(animator);
  RunFor(1);
  EXPECT_FLOAT_EQ(Height(animator), held);
}

TEST_F(AnimatorPlayback, OverridesAndAddedEventsBelongToOneAnimator) {
  const Ref<Animator> changed = Make("", R"("A": {"clip": "test/low"})");
  const Ref<Animator> plain = MakeAnother();
  HoldClip("test/long", 1, 3);
  // Clips are named here by the last part of their path, "low" for "test/low".
  changed->OverrideClip("low", LoadAsset<AnimationClip>("test/long"));
  // The event is tied to the replacing clip, which is 3 s long, so the 1 s run passes it once.
  changed->AddEvent("long", {.Time = 0.5f, .Name = "Mine"});
  Listen(changed);
  Listen(plain);
  RunFor(1);
  EXPECT_FLOAT_EQ(Height(changed), 1);
  EXPECT_FLOAT_EQ(Height(plain), 0);
  EXPECT_FLOAT_EQ(changed->ClipLength("low"), 3);
  EXPECT_FLOAT_EQ(plain->ClipLength("low"), 1);
  // Both animators write to this list, so a count of one shows that the plain one told nothing.
  EXPECT_EQ(std::count(Heard().begin(), Heard().end(), "Mine"), 1);

  // A null clip takes the override away and the controller's own clip plays again.
  changed->OverrideClip("low", nullptr);
  RunFrames(1);
  EXPECT_FLOAT_EQ(Height(changed), 0);
  EXPECT_EQ(changed->ClipLength("nothing"), 0);
}

TEST_F(AnimatorPlayback, TheEventCarriesItsArguments) {
  const Ref<Animator> animator = Make("", R"("A": {"clip": "test/rise"})");
  std::vector<AnimationEvent> heard;
  animator->Events().Subscribe(*animator, [&](const AnimationEvent& event) { heard.push_back(event); });
  RunFor(0.8f);
  // Must stop the test on failure, since the next lines read the second entry.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].Name, "B");
  EXPECT_EQ(heard[1].Int, 7);
}

TEST_F(AnimatorPlayback, APoseHoldsWhileTheAnimatorIsOff) {
  const Ref<Animator> animator = Make("", R"("A": {"clip": "test/rise"})");
  RunFor(0.5f);
  animator->SetEnabled(false);
  const float held = Height(animator);
  RunFor(0.3f);
  EXPECT_FLOAT_EQ(Height(animator), held);
  // A bone that is held must not go on reporting the speed of its last moving frame.
  EXPECT_EQ(animator->Velocity(*animator->Self().Find("Box")), Vec3());
  animator->Play("A");
  EXPECT_NEAR(animator->CurrentState().NormalizedTime, 0.5f, 1e-3f) << "Play does nothing while it is off";
}

TEST_F(AnimatorPlayback, ABlendByAFloatMixesItsNeighbours) {
  const Ref<Animator> animator = Make(R"("Speed": "Float")", R"("A": {"blend": {"parameter": "Speed",
      "clips": [[0, "test/low"], [2, "test/high"], [4, "test/low"]]}})");
  // The parameter is held within the clips' range, so -1 acts as 0 and 9 as 4. Between them the
  // weights are linear: 0.5 lies a quarter of the way from 0 to 2 and gives height 0.25.
  for (const auto& [speed, height] :
       {std::pair{-1.0f, 0.0f}, {0.5f, 0.25f}, {2.0f, 1.0f}, {3.0f, 0.5f}, {9.0f, 0.0f}}) {
    animator->SetFloat("Speed", speed);
    RunFrames(1);
    EXPECT_NEAR(Height(animator), height, 1e-5f) << speed;
  }
}

TEST_F(AnimatorPlayback, AMaskedLayerLiesOverTheBaseOnlyWhereItsMaskReaches) {
  Write("test/arms", R"({"type": "AnimationClip", "length": 1, "loop": true, "tracks": [
      {"path": "Box", "position": [[0, [0, 5, 0]]]}, {"path": "Arm", "position": [[0, [0, 5, 0]]]},
      {"path": "Arm/Hand", "position": [[0, [0, 5, 0]]]}]})");
  Write("test/layered", R"({"type": "AnimatorController", "layers": [
      {"name": "Base", "defaultState": "A", "states": {"A": {"clip": "test/low"}}},
      {"name": "Aim", "weight": 0.5, "mask": ["RightUpperArm"], "defaultState": "A", "states": {"A": {"clip": "test/arms"}}}]})");
  const Ref<SceneObject> object = WorldTest::Make(R"({"components": {"Animator": {"_controller": "test/layered",
      "_bones": {"RightUpperArm": "Arm"}}}, "children": {"Box": {}, "Arm": {"children": {"Hand": {}}}}})");
  const Ref<Animator> animator = object->Get<Animator>();
  RunFrames(1);
  EXPECT_EQ(animator->Bone(HumanBone::RightUpperArm), object->Find("Arm"));
  EXPECT_FALSE(animator->Bone(HumanBone::Head));
  // The upper layer's clip moves the box to 5 as well, but Box lies outside the mask and keeps the
  // base's 0.
  EXPECT_FLOAT_EQ(Height(animator), 0);
  EXPECT_FLOAT_EQ(object->Find("Arm")->LocalPosition().y, 2.5f);
  // Hand is not named in the mask; it is reached because it hangs below Arm. Half the weight of 5
  // gives 2.5.
  EXPECT_FLOAT_EQ(object->Find("Hand")->LocalPosition().y, 2.5f);
  animator->SetLayerWeight(animator->LayerIndex("Aim"), 1);
  RunFrames(1);
  EXPECT_FLOAT_EQ(object->Find("Hand")->LocalPosition().y, 5);
}

TEST_F(AnimatorPlayback, BonesMustBeHumanoidNames) {
  Write("test/one", R"({"type": "AnimatorController", "layers": [
      {"name": "Base", "defaultState": "A", "states": {"A": {"clip": "test/low"}}}]})");
  // The bone names are checked while the object is made, so the throw comes from Make and not from
  // the first frame.
  EXPECT_THROW(WorldTest::Make(R"({"components": {"Animator": {"_controller": "test/one", "_bones": {"Tail": "."}}}})"),
               ContentError);
}

TEST_F(AnimatorPlayback, VelocitiesFollowTheAnimatedMotionAndWhatCameAfterIt) {
  // Rotations turn the short way between keys, so the full circle is cut into quarters; keys at 0
  // and 360 alone would not turn at all. The clip thus moves 4 units in 4 s and turns a quarter
  // circle each second.
  Write("test/spin", R"({"type": "AnimationClip", "length": 4, "loop": true, "tracks": [{"path": "Box",
      "position": [[0, [0, 0, 0]], [4, [0, 4, 0]]], "rotation": [[0, [0, 0, 0]], [1, [0, 90, 0]], [2, [0, 180, 0]],
      [3, [0, 270, 0]], [4, [0, 360, 0]]]}]})");
  const Ref<Animator> animator = Make("", R"("A": {"clip": "test/spin"})");
  const SceneObject& box = *animator->Self().Find("Box");
  RunFrames(1);
  EXPECT_FALSE(animator->PreviousWorldPose(box)) << "nothing to compare with yet";
  RunFor(0.5f);
  EXPECT_NEAR(animator->Velocity(box).y, 1, 1e-3f);
  EXPECT_NEAR(animator->AngularVelocity(box).y, kPi / 2, 1e-3f);
  // As long as its y part alone, so the turn has no share about x or z.
  EXPECT_NEAR(Length(animator->AngularVelocity(box)), kPi / 2, 1e-3f);

  // The animator's object walks a unit a frame: its bones move with it.
  animator->Self().SetPosition(animator->Self().Position() + kRight);
  RunFrames(1);
  // One unit in one frame is 1 / kFrame units a second, although the clip itself moves the box
  // only along y.
  EXPECT_NEAR(animator->Velocity(box).x, 1 / WorldTest::kFrame, 1e-2f);
}

TEST_F(AnimatorPlayback, TheShippedBoxBobsAndHops) {
  const Ref<SceneObject> object = Template("animation/bobbing_box").Instantiate();
  const Ref<Animator> animator = object->Get<Animator>();
  std::vector<std::string> heard;
  animator->Events().Subscribe(*animator, [&](const AnimationEvent& event) { heard.push_back(event.Name); });
  animator->SetBool("Bob", true);
  RunFor(0.7f);
  EXPECT_TRUE(animator->IsInState("Bob"));
  EXPECT_GT(object->Find("Box")->LocalPosition().y, 0.1f);
  animator->SetTrigger("Hop");
  RunFor(1);
  // The whole list over both runs, 1.7 s in all, so an event told twice would fail here.
  EXPECT_EQ(heard, (std::vector<std::string>{"Top", "Land"}));
  EXPECT_FLOAT_EQ(animator->ClipLength("hop"), 0.5f);
}

}  // namespace
}  // namespace engine
