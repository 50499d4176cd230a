#include <gtest/gtest.h>

#include "sandbox/camera/camera_controller.h"
#include "sandbox/drag/draggable_ray_cast_controller.h"
#include "sandbox_scope.h"

namespace sandbox {
namespace {

// Tells what it was handed, finger by finger.
class DragRecorder final : public Component, public world::IDraggable {
 public:
  Ref<SceneObject> DraggedObject() const override { return &Self(); }
  void OnBeginDrag(const world::DragArgs& args) override { Log.push_back("begin " + std::to_string(args.PointerId)); }
  void OnDrag(const world::DragArgs&) override { ++Drags; }
  void OnEndDrag(const world::DragArgs& args) override { Log.push_back("end " + std::to_string(args.PointerId)); }

  std::vector<std::string> Log;
  int Drags = 0;
};

class DragController : public SandboxScopeTest {
 protected:
  // A box on the play plane, at a depth and on a layer; draggable unless said otherwise.
  Ref<SceneObject> Box(Vec3 at, std::string layer = "Default", bool draggable = true) {
    const Ref<SceneObject> box =
        Make(R"({"layer": ")" + layer + R"(", "components": {"BoxCollider": {"size": 0.8}}})", {.Position = at});
    if (draggable) box->Add<DragRecorder>();
    return box;
  }

  Ref<world::IDraggable> PickAt(Vec3 at) {
    RaycastHit hit;
    return Controller().Pick(OnScreen(at), hit);
  }

  DraggableRayCastController& Controller() { return scope->Get<DraggableRayCastController>(); }
  Ref<world::IDraggable> Of(const Ref<SceneObject>& box) { return box->Get<world::IDraggable>(); }
};

TEST_F(DragController, AHigherLayerWinsThenTheNearer) {
  struct Case {
    const char* name;
    const char* nearLayer;
    const char* farLayer;
    bool farWins;
  };
  const Case cases[] = {
      {"same layer, nearer wins", "Default", "Default", false},
      {"a weapon behind a body still wins", "Character", "Weapon", true},
      {"a body behind a weapon loses", "Weapon", "Character", false},
  };
  for (const Case& c : cases) {
    const Ref<SceneObject> near = Box({0, 2, -1}, c.nearLayer), far = Box({0, 2, 1.5f}, c.farLayer);
    RunFrames(1);
    EXPECT_EQ(PickAt({0, 2, 0}), c.farWins ? Of(far) : Of(near)) << c.name;
    near->Destroy();
    far->Destroy();
    RunFrames(1);
  }
}

TEST_F(DragController, OnlyTheFirstThreeHitsAreLookedAt) {
  // Three that cannot be dragged stand ahead of one that can, and take every place in the cast.
  for (const float z : {-2.0f, -1.0f, 0.0f}) Box({0, 2, z}, "Default", false);
  const Ref<SceneObject> behind = Box({0, 2, 1.5f});
  RunFrames(1);
  EXPECT_FALSE(PickAt({0, 2, 0}));
  // Nothing hit goes to the camera, which a drag then pans.
  Swipe(3, OnScreen({0, 2, 0}), OnScreen({0, 2, 0}) + Vec2(-200, 0));
  EXPECT_TRUE(behind->Get<DragRecorder>()->Log.empty());
  EXPECT_GT(scope->Get<CameraTarget>().Self().Position().x, 0);
}

TEST_F(DragController, TheFirstFingerLiftingEndsBothAndTheSecondLiftingKeepsTheDrag) {
  const Ref<SceneObject> box = Box({0, 2, 0});
  RunFrames(1);
  const Ref<DragRecorder> recorder = box->Get<DragRecorder>();
  const Vec2 at = OnScreen({0, 2, 0});
  // A second finger lifts first: the first keeps dragging.
  Touch(1, TouchPhase::Began, at);
  Touch(1, TouchPhase::Moved, at + Vec2(40, 0));
  Touch(2, TouchPhase::Began, at + Vec2(300, 0));
  Touch(2, TouchPhase::Moved, at + Vec2(360, 0));
  Touch(2, TouchPhase::Ended, at + Vec2(360, 0));
  EXPECT_EQ(Controller().Dragged(), Of(box));
  EXPECT_EQ(recorder->Log, (std::vector<std::string>{"begin 0", "begin 1", "end 1"}));
  // Then both down again, and the first lifts: the drag ends for both and lets go.
  Touch(2, TouchPhase::Began, at + Vec2(300, 0));
  Touch(2, TouchPhase::Moved, at + Vec2(360, 0));
  Touch(1, TouchPhase::Ended, at + Vec2(40, 0));
  EXPECT_FALSE(Controller().Dragged());
  EXPECT_EQ(Controller().TouchCount(), 0);
  EXPECT_EQ(recorder->Log, (std::vector<std::string>{"begin 0", "begin 1", "end 1", "begin 1", "end 0", "end 1"}));
  Touch(2, TouchPhase::Ended, at + Vec2(360, 0));
}

TEST_F(DragController, ADraggedObjectDestroyedMidDragLetsGo) {
  const Ref<SceneObject> box = Box({0, 2, 0});
  RunFrames(1);
  const Vec2 at = OnScreen({0, 2, 0});
  Touch(1, TouchPhase::Began, at);
  Touch(1, TouchPhase::Moved, at + Vec2(40, 0));
  ASSERT_EQ(Controller().Dragged(), Of(box));
  box->Destroy();
  RunFrames(1);
  EXPECT_FALSE(Controller().Dragged());
  Touch(1, TouchPhase::Moved, at + Vec2(80, 0));
  Touch(1, TouchPhase::Ended, at + Vec2(80, 0));
  EXPECT_EQ(Controller().TouchCount(), 0);
  // The next touch on empty ground goes to the camera.
  Touch(1, TouchPhase::Began, at);
  Touch(1, TouchPhase::Moved, at + Vec2(40, 0));
  EXPECT_EQ(Controller().Dragged().As<ICameraController>(), &scope->Get<ICameraController>());
  Touch(1, TouchPhase::Ended, at + Vec2(40, 0));
}

}  // namespace
}  // namespace sandbox
