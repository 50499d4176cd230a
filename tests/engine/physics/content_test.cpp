/*
 * Checks that bodies written as JSON are read with their settings in force, and that values
 * breaking a rule are refused while the object is being made.
 */
#include "physics_test.h"

namespace engine {
namespace {

using PhysicsContent = PhysicsTest;

// The example in docs/engine.md reads as written.
TEST_F(PhysicsContent, TheDocumentedBodyReadsAndLocks) {
  const Ref<SceneObject> body = Make(R"({
    "components": {
      "Rigidbody": {"mass": 3, "drag": 0.1, "continuous": true, "locks": ["PositionZ", "RotationX", "RotationY"]},
      "BoxCollider": {"size": [0.6, 0.2, 0.2], "material": {"type": "PhysicsMaterial", "friction": 0.7}},
      "SphereCollider#knob": {"radius": 0.1, "center": [0.3, 0, 0]}
    },
    "children": {"Grip": {"position": [-0.3, -0.1, 0], "components": {"CapsuleCollider": {"radius": 0.05, "height": 0.3}}}}
  })",
                                     {.Position = Vec3(0, 2, 0)});
  EXPECT_EQ(body->Get<BoxCollider>()->Material().Friction, 0.7f);
  body->Get<Rigidbody>()->SetVelocity({1, 0, 3});
  RunFrames(3);
  // Exactly 0, not nearly: the PositionZ lock discards the 3 given along z, so the body cannot
  // creep off its plane.
  EXPECT_EQ(body->Get<Rigidbody>()->Velocity().z, 0);
  EXPECT_EQ(body->Position().z, 0);
}

TEST_F(PhysicsContent, BrokenRulesAreRefused) {
  // Each text breaks a single rule: no mass, a negative radius, a bounciness of 2, and a lower
  // limit above the upper one.
  for (const char* json :
       {R"({"components": {"Rigidbody": {"mass": 0}}})", R"({"components": {"SphereCollider": {"radius": -1}}})",
        R"({"components": {"BoxCollider": {"material": {"type": "PhysicsMaterial", "bounciness": 2}}}})",
        R"({"components": {"HingeJoint": {"limits": {"min": 10, "max": -10}}}})"}) {
    EXPECT_ANY_THROW(Make(json)) << json;
  }
}

}  // namespace
}  // namespace engine
