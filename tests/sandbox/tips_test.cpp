/*
 * Checks where tutorial hints put their pointers, first for each mover alone and then for a whole
 * hint shown through the controller. Movers turn a world object, a UI element or fixed screen
 * points into a screen position, and the tests compare that with the camera's own projection.
 * Movers are asked directly through GetPosition, while a hint attached to the controller moves its
 * pointers on Tick. Time comes from the world's fixed frame, so distances per frame can be worked
 * out exactly.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_box.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "sandbox/tips/tip_movers.h"
#include "sandbox/tips/tips_controller.h"
#include "support/world_test.h"

namespace sandbox {
namespace {

// A side camera, the hint overlay on a canvas of its own, and a box to point at.
class Tips : public WorldTest {
 protected:
  static constexpr Vec2 kScreen{1280, 720};

  Tips() {
    // The input and the camera get the same screen size, so pointer positions and projected points
    // share one scale.
    SystemOf<Input>().Resized(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
    camera = Make(R"({"position": [0, 2, -12], "components": {"Camera": {}}})")->Get<Camera>();
    camera->SetViewportSize(kScreen);
    const Ref<SceneObject> canvas =
        Make(R"({"extends": "ui/canvas", "children": {"Tips": {"extends": "ui/hud/tips"}}})");
    controller.View = canvas->Find("Tips")->Get<TipsView>();
    target = Make(R"({"position": [1, 1, 0]})");
    RunFrames(1);
    // The layout is done here so that tests can read placed rectangles without running another
    // frame.
    SystemOf<Ui>().LayOut();
  }

  // The value() call throws if the camera cannot project the point. Depth is dropped because
  // pointers lie flat on the screen.
  Vec3 Screen(Vec3 world) const {
    const Vec2 at = camera->WorldToScreen(world).value();
    return {at.x, at.y, 0};
  }

  Ref<Camera> camera;
  Ref<SceneObject> target;
  TipsController controller;
};

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

TEST_F(Tips, AFollowingPointerSitsOnTheOffsetAlongTheTargetsOwnAxesAndTurnsWithIt) {
  struct Case {
    Vec3 offset;
    float yaw;
    Vec3 world;
  };
  // x runs along the target's forward axis, y along its up, z along its right.
  for (const Case& c :
       {Case{{0, 0, 2}, 0, {3, 1, 0}}, Case{{0, 2, 0}, 0, {1, 3, 0}}, Case{{1.5f, 0, 0}, 0, {1, 1, 1.5f}},
        Case{{0, 0, 2}, 90, {1, 1, -2}}, Case{{1.5f, 0, 0}, 90, {2.5f, 1, 0}}}) {
    // At yaw 90 the target's forward turns from +z to +x and its right from +x to -z. An offset of
    // 1.5 along forward therefore takes (1, 1, 0) to (2.5, 1, 0), and 2 along right takes it to
    // (1, 1, -2).
    target->SetRotation(Euler({0, c.yaw, 0}));
    TransformFollowTipMove move(target, MoveDataType::RightHand, camera, c.offset);
    const std::optional<MoveData> at = move.GetPosition({});
    ASSERT_TRUE(at);
    EXPECT_FALSE(at->Smooth);
    ExpectNear(at->Position, Screen(c.world));
  }
}

TEST_F(Tips, AnimatedPointersSlideOutOnceASecondAndAZeroOffsetStaysOnTheObject) {
  AnimatedOffsetTransformFollowTipMove still(target, MoveDataType::LeftHand, camera);
  AnimatedOffsetTransformFollowTipMove sliding(target, MoveDataType::LeftHand, camera, {0, 2, 0});
  // Each call takes a frame's time: the first sits on the object, the sixteenth halfway along the offset.
  const Vec3 start = sliding.GetPosition({})->Position;
  ExpectNear(start, Screen(target->Position()));
  // With the call above and the one after the loop, these 14 make 16 calls. Fifteen steps of 1/30
  // s are half a second, so half of the offset of 2 lifts the pointer from y = 1 to y = 2.
  for (int frame = 0; frame < 14; ++frame) {
    RunFrames(1);
    ExpectNear(still.GetPosition({})->Position, Screen(target->Position()));
    sliding.GetPosition({});
  }
  ExpectNear(sliding.GetPosition({})->Position, Screen({1, 2, 0}));
  // A second after it began, it starts again from the object.
  for (int frame = 0; frame < 15; ++frame) sliding.GetPosition({});
  // This is the 32nd call, 31 steps after the first, so the one-second slide has wrapped round.
  // The pointer must be within a fifth of the halfway distance from its start.
  const Vec3 again = sliding.GetPosition({})->Position;
  EXPECT_LT(again.y - start.y, (Screen({1, 2, 0}).y - start.y) / 5);
}

TEST_F(Tips, AGlideSnapsBackToItsStartOnceItsEndIsReached) {
  SmoothTipMove move({10, 10, 0}, {500, 10, 0}, MoveDataType::Arrow);
  EXPECT_EQ(move.InitialPosition()->Position, Vec3(10, 10, 0));
  // The argument is where the pointer is now. Away from the end, the mover answers with the end as
  // a goal to glide to, not with the next point on the way.
  const MoveData gliding = *move.GetPosition({10, 10, 0});
  EXPECT_TRUE(gliding.Smooth);
  EXPECT_EQ(gliding.Position, Vec3(500, 10, 0));
  EXPECT_EQ(gliding.Speed, 1000);
  // Arrival has some tolerance: 0.1 off the end point still counts, and the answer is then a jump
  // to the start.
  const MoveData back = *move.GetPosition({500, 10.1f, 0});
  EXPECT_FALSE(back.Smooth);
  EXPECT_EQ(back.Position, Vec3(10, 10, 0));
}

TEST_F(Tips, ASwingStaysOnItsArcBetweenTheTwoAngles) {
  TransformFollowRotateTipMove move(target, MoveDataType::RightHand, camera, 5, 6, 400, 0.8f);
  const Vec3 centre = Screen(target->Position());
  for (int frame = 0; frame < 90; ++frame) {
    const Vec3 at = move.GetPosition({})->Position - centre;
    EXPECT_NEAR(glm::length(Vec2(at)), 400, 0.1f);
    // atan2 gives angles from -pi to pi, so the arc from 5 to 6 radians comes back as about -1.28
    // to -0.28. A full turn added brings it back into the range being checked.
    const float angle = std::atan2(at.y, at.x) + 2 * kPi;
    EXPECT_GE(angle, 5 - 1e-3f);
    EXPECT_LE(angle, 6 + 1e-3f);
    RunFrames(1);
  }
}

TEST_F(Tips, AStaticPointerSitsFiftyPixelsBelowItsElement) {
  const Ref<SceneObject> element = &controller.View->TextField->Self();
  const Rect placed = PlacedRect(*element);
  const Vec3 pivot{placed.Centre().x, placed.Centre().y, 0};
  ExpectNear(StaticTipMove(element, MoveDataType::DoubleHand).GetPosition({})->Position, pivot + Vec3(0, -50, 0));
  ExpectNear(StaticTipMove(element, MoveDataType::Text, {0, -200, 0}).InitialPosition()->Position,
             pivot + Vec3(0, -200, 0));
}

TEST_F(Tips, AHintShowsItsPointersWhereTheirMoversSayAndEndsWhenItsTargetIsDestroyed) {
  TipData tip;
  tip.SetText("Slide to rotate")
      .AddMove(std::make_unique<TransformFollowTipMove>(target, MoveDataType::LeftHand, camera))
      .AddMove(std::make_unique<SmoothTipMove>(Vec3(100, 100, 0), Vec3(5000, 100, 0), MoveDataType::Arrow));
  tip.AttachToController(controller);
  EXPECT_TRUE(tip.IsAttached());
  EXPECT_EQ(controller.Text(), "Slide to rotate");
  EXPECT_TRUE(controller.View->Panel->IsActiveSelf());
  EXPECT_TRUE(controller.IsShown(MoveDataType::LeftHand));
  EXPECT_TRUE(controller.IsShown(MoveDataType::Arrow));
  EXPECT_FALSE(controller.IsShown(MoveDataType::RightHand));
  ExpectNear(controller.PointerPosition(MoveDataType::LeftHand), Screen(target->Position()));

  // The glide heads for a point off the screen, clamped to its edge, at most its speed a frame.
  RunFrames(1);
  tip.Tick();
  // One tick at 1000 pixels a second over 1/30 s moves the arrow from 100 to about 133.3.
  EXPECT_NEAR(controller.PointerPosition(MoveDataType::Arrow).x, 100 + 1000 * Time().Delta(), 0.5f);
  // The 1180 pixels to the screen's edge take about 36 ticks, so 60 are enough to arrive and show
  // that the arrow stays there.
  for (int frame = 0; frame < 60; ++frame) tip.Tick();
  EXPECT_NEAR(controller.PointerPosition(MoveDataType::Arrow).x, kScreen.x, 0.5f);

  target->Destroy();
  RunFrames(1);
  // The hint notices the loss of its target on its own tick. One lost target ends the whole hint,
  // including the arrow, whose glide does not depend on that target.
  tip.Tick();
  EXPECT_FALSE(tip.IsAttached());
  EXPECT_EQ(controller.Text(), "");
  // The emptied text takes its pill with it, rather than leaving a blank pill on the sky.
  EXPECT_FALSE(controller.View->Panel->IsActiveSelf());
  EXPECT_FALSE(controller.IsShown(MoveDataType::LeftHand));
  EXPECT_FALSE(controller.IsShown(MoveDataType::Arrow));
  ExpectNear(controller.PointerPosition(MoveDataType::LeftHand), {});
  // Detaching again, or ticking a detached hint, does nothing.
  tip.DetachFromController();
  tip.Tick();
}

}  // namespace
}  // namespace sandbox
