#include "engine/content/fields.h"
#include "physics_test.h"

namespace engine {
namespace {

// Counts the first touches it hears, by what was touched.
class FirstTouches : public Component, public ICollisionListener {
 public:
  void CollisionEnter(const Collision& collision) override { Met.push_back(collision.Other); }
  std::vector<Ref<Collider>> Met;
};
REGISTER_TYPE(FirstTouches);

// A blade: a small continuous kinematic sphere that the game moves by position, as a finger does.
class DrivenBlade : public PhysicsTest {
 protected:
  DrivenBlade() {
    Physics().SetGravity({});
    blade = Make(R"({"components": {"Rigidbody": {"kinematic": true, "continuous": true, "interpolate": false},
                                    "SphereCollider": {"radius": 0.1}, "FirstTouches": {}}})",
                 {.Position = Vec3(-6, 3, 0)});
    heard = blade->Get<FirstTouches>();
  }

  Ref<SceneObject> Ball(Vec3 at) {
    return Make(
        R"({"components": {"Rigidbody": {"interpolate": false, "locks": ["PositionZ", "RotationX", "RotationY"]},
                                   "SphereCollider": {"radius": 0.3}}})",
        {.Position = at});
  }
  int TimesMet(const Ref<SceneObject>& ball) const {
    return static_cast<int>(std::count(heard->Met.begin(), heard->Met.end(), ball->Get<Collider>()));
  }

  Ref<SceneObject> blade;
  Ref<FirstTouches> heard;
};

// Three balls a metre and a half apart, and a blade that moves three metres a frame: every ball lies between two of
// its places, and each is met once.
TEST_F(DrivenBlade, AFlickMeetsEveryBodyItPassesOverOnce) {
  const std::vector<Ref<SceneObject>> balls{Ball({-3, 3, 0}), Ball({-1.5f, 3, 0}), Ball({1.5f, 3, 0})};
  const Ref<SceneObject> wall =
      Make(R"({"position": [4.5, 3, 0], "components": {"BoxCollider": {"size": [0.2, 1, 1]}}})");
  RunFrames(1);
  for (float x = -6; x <= 6; x += 3) {
    blade->Get<Rigidbody>()->MovePosition({x, 3, 0});
    RunFrames(1);
  }
  RunFrames(3);
  for (const Ref<SceneObject>& ball : balls) EXPECT_EQ(TimesMet(ball), 1) << ball->Position().x;
  EXPECT_EQ(std::count(heard->Met.begin(), heard->Met.end(), wall->Get<Collider>()), 0);
}

// A blade switched on over a body meets it; one switched off meets nothing, however far it moves.
TEST_F(DrivenBlade, SwitchedOnOverABodyItMeetsItAndSwitchedOffItMeetsNothing) {
  const Ref<SceneObject> near = Ball({0, 3, 0});
  const Ref<SceneObject> far = Ball({4, 3, 0});
  const Ref<Collider> edge = blade->Get<Collider>();
  edge->SetEnabled(false);
  blade->Get<Rigidbody>()->MovePosition({6, 3, 0});
  RunFrames(2);
  blade->Get<Rigidbody>()->MovePosition({0, 3, 0});
  RunFrames(2);
  EXPECT_TRUE(heard->Met.empty());
  edge->SetEnabled(true);
  RunFrames(2);
  EXPECT_EQ(TimesMet(near), 1);
  EXPECT_EQ(TimesMet(far), 0);
}

// A body locked to the play plane, struck from out of it and spun about every axis, stays on the plane and turns
// about z alone.
TEST_F(DrivenBlade, APlaneBodyStruckFromOutOfThePlaneStaysOnIt) {
  Physics().SetGravity({0, -9.81f, 0});
  const Ref<SceneObject> ball = Ball({0, 3, 0});
  const Ref<Rigidbody> body = ball->Get<Rigidbody>();
  RunFrames(1);
  body->AddForceAtPosition({3, 8, 6}, ball->Position() + Vec3(0.2f, 0.2f, 0.2f), ForceMode::Impulse);
  body->AddTorque({5, 5, 5}, ForceMode::Impulse);
  RunFrames(2);
  EXPECT_EQ(body->AngularVelocity().x, 0);
  EXPECT_EQ(body->AngularVelocity().y, 0);
  EXPECT_NE(body->AngularVelocity().z, 0);
  RunFor(1.5f);
  EXPECT_EQ(ball->Position().z, 0);
  EXPECT_NEAR((ball->Rotation() * Vec3(0, 0, 1)).z, 1, 1e-4f);
}

}  // namespace
}  // namespace engine
