#include "world/drag/rotate_multi_drag.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "support/world_test.h"

namespace world {
namespace {

using namespace engine;

class RotatingDrag : public WorldTest {
 protected:
  RotatingDrag() {
    camera = Make(R"({"position": [0, 0, -10], "components": {"Camera": {}}})")->Get<Camera>();
    camera->SetViewportSize({1280, 720});
    block = Make(R"({"components": {"Rigidbody": {"mass": 5, "useGravity": false}, "BoxCollider": {"size": 1},
                                    "RotateMultiDrag": {"_forceAmount": 1000, "_rotateSpeed": 1000}}})");
    drag = block->Get<RotateMultiDrag>();
    RunFrames(1);
    centre = camera->WorldToScreen({0, 0, 0}).value();
  }

  DragArgs At(Vec2 pixel, int pointer) { return {camera, pixel, pointer, {}}; }
  // A point on a circle of 150 pixels about the block, at `degrees` counter-clockwise from the right.
  Vec2 Around(float degrees) {
    const float radians = degrees * kPi / 180;
    return centre + 150.0f * Vec2(std::cos(radians), std::sin(radians));
  }

  Ref<Camera> camera;
  Ref<SceneObject> block;
  Ref<RotateMultiDrag> drag;
  Vec2 centre;
};

TEST_F(RotatingDrag, ACirclingSecondFingerTurnsItByAtMostTwentyFiveDegreesAnEvent) {
  drag->OnBeginDrag(At(centre, kFirstTouchId));
  drag->OnBeginDrag(At(Around(0), kSecondTouchId));
  const float start = drag->AccumulatedAngle();
  drag->OnDrag(At(Around(0), kSecondTouchId));
  float previous = drag->AccumulatedAngle();
  float at = 0;
  // Small steps are followed one for one, large ones are cut to the limit.
  for (const float step : {10.0f, 10.0f, 60.0f, -90.0f}) {
    at += step;
    drag->OnDrag(At(Around(at), kSecondTouchId));
    const float turned = drag->AccumulatedAngle() - previous;
    EXPECT_LE(std::abs(turned), RotateMultiDrag::kMostTurn + 1e-3f) << step;
    if (std::abs(step) <= RotateMultiDrag::kMostTurn) EXPECT_NEAR(std::abs(turned), std::abs(step), 0.5f) << step;
    previous = drag->AccumulatedAngle();
  }
  EXPECT_NE(drag->AccumulatedAngle(), start);
  // The block turns towards that angle about its axis.
  EXPECT_NEAR(Angle(block->Rotation(), AngleAxis(drag->AccumulatedAngle(), kForward)), 0, 1);
  // Lifting the dragging finger forgets the turn.
  drag->OnEndDrag(At(Around(0), kSecondTouchId));
  drag->OnEndDrag(At(centre, kFirstTouchId));
  EXPECT_EQ(drag->AccumulatedAngle(), 0);
  EXPECT_FALSE(drag->IsActiveDrag());
}

TEST_F(RotatingDrag, ABlockedDragRefusesBeginsAndTurnsButItsLastFingerStillPulls) {
  drag->OnBeginDrag(At(centre, kFirstTouchId));
  drag->BlockDrag();
  const Quat before = block->Rotation();
  drag->OnBeginDrag(At(Around(0), kSecondTouchId));
  drag->OnDrag(At(Around(0), kSecondTouchId));
  drag->OnDrag(At(Around(20), kSecondTouchId));
  EXPECT_NEAR(Angle(block->Rotation(), before), 0, 1e-3f);
  drag->OnDrag(At(centre + Vec2(200, 0), kFirstTouchId));
  EXPECT_GT(block->Get<Rigidbody>()->Velocity().x, 0);
  // While blocked the drag stays on, so a release does not end it either.
  drag->OnEndDrag(At(centre, kFirstTouchId));
  EXPECT_TRUE(drag->IsActiveDrag());
}

}  // namespace
}  // namespace world
