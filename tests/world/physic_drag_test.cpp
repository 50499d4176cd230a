#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "support/world_test.h"
#include "world/drag/drag_behaviours.h"

namespace world {
namespace {

using namespace engine;

class PhysicDragging : public WorldTest {};

// A finger held two units right of where it took the block: the block settles under it at every pull that content
// may ask for, and never swings off (stronger ones are refused at load).
TEST_F(PhysicDragging, ABodySettlesUnderAHeldFingerAtAnyStrength) {
  const Ref<Camera> camera = Make(R"({"position": [0, 0, -10], "components": {"Camera": {}}})")->Get<Camera>();
  camera->SetViewportSize({1280, 720});
  for (const int force : {100, 300, 800}) {
    const Ref<SceneObject> block = Make(fmt::format(
        R"({{"components": {{"Rigidbody": {{"mass": 400, "useGravity": false}}, "BoxCollider": {{"size": 1}},
                                "PhysicDrag": {{"_forceAmount": {}}}}}}})",
        force));
    const Ref<PhysicDrag> drag = block->Get<PhysicDrag>();
    RunFrames(1);
    const Vec2 centre = camera->WorldToScreen({0, 0, 0}).value();
    const Vec2 target = camera->WorldToScreen({2, 0, 0}).value();
    drag->OnBeginDrag({camera, centre, kFirstTouchId, {}});
    // As the sandbox pulls a held thing: at every physics step.
    Lifetime steps;
    World::Current().On(Phase::Physics).Subscribe(steps, [&] { drag->OnDrag({camera, target, kFirstTouchId, {}}); });
    float farthest = 0;
    for (int frame = 0; frame < 90; ++frame) {
      RunFrames(1);
      farthest = std::max(farthest, glm::length(block->Position()));
    }
    EXPECT_NEAR(block->Position().x, 2, 0.05f) << force;
    EXPECT_LT(farthest, 3.5f) << force;
    block->Destroy();
    RunFrames(1);
  }
}

// A dragged body is brought back to the play plane, but one already on it, to within Bullet's rocking in z, is left
// be: moved back there every step, it would never sleep, nor let anything it touches sleep.
TEST_F(PhysicDragging, TheClampBringsABodyBackToThePlaneAndLetsOneOnItSleep) {
  for (const float z : {0.0005f, 0.5f}) {
    const Ref<SceneObject> block =
        Make(R"({"components": {"Rigidbody": {"useGravity": false}, "BoxCollider": {"size": 1}, "PhysicDrag": {}}})",
             {.Position = Vec3(0, 0, z)});
    const Ref<Rigidbody> body = block->Get<Rigidbody>();
    RunFrames(2);
    body->Sleep();
    RunFrames(30);
    if (z < 0.01f) {
      EXPECT_TRUE(body->IsSleeping());
      EXPECT_EQ(block->Position().z, z);
    } else {
      EXPECT_EQ(block->Position().z, 0);
    }
    block->Destroy();
    RunFrames(1);
  }
}

}  // namespace
}  // namespace world
