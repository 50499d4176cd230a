/*
 * Drives the sandbox camera through raw input and reads back its zoom distance and the x and y of
 * the target it looks at. The zoom tests cover setting a distance outright, pinching and the mouse
 * wheel, and the pan tests swipe one finger. The last test ties both together by giving the camera
 * an object to follow. The controller and its target come from the same scope, so a change made
 * through one shows in the other.
 */
#include "sandbox/camera/camera_controller.h"

#include <gtest/gtest.h>

#include "sandbox_scope.h"

namespace sandbox {
namespace {

class SandboxCamera : public SandboxScopeTest {
 protected:
  CameraController& Controller() { return scope->Get<CameraController>(); }
  float TargetX() { return scope->Get<CameraTarget>().Self().Position().x; }

  // Two fingers that start `from` apart and end `to` apart, about the middle of the screen.
  void Pinch(float from, float to) {
    const Vec2 middle = kScreen / 2.0f;
    Touch(1, TouchPhase::Began, middle - Vec2(from / 2, 0));
    Touch(2, TouchPhase::Began, middle + Vec2(from / 2, 0));
    // Eight even steps: a pinch from 200 to 1000 passes through spreads of 300, 400 and so on, and
    // its last step lands exactly on 1000.
    for (int i = 1; i <= 8; ++i) {
      const float spread = from + (to - from) * i / 8.0f;
      SystemOf<Input>().Touch(1, TouchPhase::Moved, middle - Vec2(spread / 2, 0));
      Touch(2, TouchPhase::Moved, middle + Vec2(spread / 2, 0));
    }
    Touch(2, TouchPhase::Ended, middle + Vec2(to / 2, 0));
    Touch(1, TouchPhase::Ended, middle - Vec2(to / 2, 0));
  }
};

TEST_F(SandboxCamera, ZoomPercentRunsFromTheNearestDistanceToTheFarthest) {
  // The middle case is halfway between the ends: (24.75 - 9.5) / (40 - 9.5) = 0.5.
  for (const auto& [distance, percent] : {std::pair{9.5f, 0.0f}, {40.0f, 1.0f}, {24.75f, 0.5f}}) {
    Controller().SetZoom(distance);
    EXPECT_NEAR(Controller().ZoomPercent(), percent, 1e-5f) << distance;
    // The camera sits back along negative z, so a larger zoom value means a camera further away.
    EXPECT_NEAR(SceneCamera().Offset().z, -distance, 1e-5f);
  }
}

TEST_F(SandboxCamera, APinchStaysWithinItsDistancesAndTheWheelDoesNot) {
  const float start = Controller().Zoom();
  Pinch(200, 1000);
  EXPECT_LT(Controller().Zoom(), start);
  // Spreading the fingers brings the camera nearer. The pinches are repeated so that they would
  // overshoot, which shows the distance stops at the limit exactly.
  for (int i = 0; i < 6; ++i) Pinch(100, 1200);
  EXPECT_FLOAT_EQ(Controller().Zoom(), 9.5f);
  for (int i = 0; i < 30; ++i) Pinch(1200, 100);
  EXPECT_FLOAT_EQ(Controller().Zoom(), 40);
  // Starts from the pinch's far limit of 40, so any step back must go past it.
  SystemOf<Input>().Wheel(-10);
  RunFrames(1);
  EXPECT_GT(Controller().Zoom(), 40);
}

TEST_F(SandboxCamera, AWheelStepTravelsFarWhileShiftIsHeldAndNoLongerOnceFocusIsLost) {
  Input& input = SystemOf<Input>();
  // Measures one wheel step as the change in distance. The frame has to run before the second
  // reading, and a positive result means the camera moved away.
  const auto stepBack = [&] {
    const float before = Controller().Zoom();
    input.Wheel(-1);
    RunFrames(1);
    return Controller().Zoom() - before;
  };
  const float plain = stepBack();
  ASSERT_GT(plain, 0);
  input.KeyPressed(Key::LeftShift, true);
  EXPECT_FLOAT_EQ(stepBack(), CameraController::kFastZoom * plain);
  // No release of Shift is sent, so only the loss of focus can clear the held key.
  input.FocusChanged(false);
  input.FocusChanged(true);
  EXPECT_FLOAT_EQ(stepBack(), plain) << "a Shift let go while the window was away is not held";
}

TEST_F(SandboxCamera, PanningMovesTheTargetEvenAtTheNearestAndNeverPastItsBounds) {
  Controller().SetZoom(9.5f);
  Swipe(1, {1100, 400}, {200, 400});
  // 900 pixels over a second at the slowest factor of 0.1.
  EXPECT_GT(TargetX(), 2);
  Controller().SetZoom(40);
  // Swiping left moves the target towards larger x; eight long swipes at the farthest zoom are
  // enough to run into the bound at 45.
  for (int i = 0; i < 8; ++i) Swipe(1, {1200, 400}, {100, 400});
  EXPECT_FLOAT_EQ(TargetX(), 45);
  for (int i = 0; i < 4; ++i) Swipe(1, {640, 100}, {640, 700});
  EXPECT_FLOAT_EQ(scope->Get<CameraTarget>().Self().Position().y, 1);
}

TEST_F(SandboxCamera, FollowingStopsPanningButNotPinching) {
  const Ref<SceneObject> followed = Make("{}", {.Position = Vec3(5, 1, 0)});
  Controller().SetTarget(followed);
  EXPECT_FALSE(Controller().IsControllable().Value());
  const float x = TargetX(), zoom = Controller().Zoom();
  Swipe(1, {1100, 400}, {200, 400});
  EXPECT_FLOAT_EQ(TargetX(), x);
  Pinch(200, 1000);
  EXPECT_LT(Controller().Zoom(), zoom);
  // Control comes back without another SetTarget call: the followed object going away is enough,
  // once a frame has run.
  followed->Destroy();
  RunFrames(1);
  EXPECT_TRUE(Controller().IsControllable().Value());
}

}  // namespace
}  // namespace sandbox
