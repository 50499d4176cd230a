#include "engine/physics/joint.h"
#include "physics_test.h"

namespace engine {
namespace {

using Joints = PhysicsTest;

TEST_F(Joints, AHingeToTheWorldSwingsAndReadsItsForce) {
  const Ref<SceneObject> bob = Make(R"({"components": {"Rigidbody": {"mass": 2, "interpolate": false},
    "SphereCollider": {"radius": 0.2}, "HingeJoint": {"anchor": [1, 0, 0], "axis": [0, 0, 1]}}})",
                                    {.Position = Vec3(1, 5, 0)});
  // Held level off a pivot at (2, 5), the bob swings down and stays 1 from it.
  RunFor(0.3f);
  EXPECT_LT(bob->Position().y, 4.8f);
  EXPECT_NEAR(Distance(bob->Position(), {2, 5, 0}), 1, 0.02f);
  EXPECT_NEAR(bob->Position().z, 0, 1e-3f);
  EXPECT_GT(Length(bob->Get<Joint>()->CurrentForce()), 2 * 9.81f * 0.9f);
}

TEST_F(Joints, AJointToldNotToReportItsForceReadsNoneUnlessItCanBreak) {
  const Ref<SceneObject> bob = Make(R"({"components": {"Rigidbody": {"mass": 2, "interpolate": false},
    "SphereCollider": {"radius": 0.2}, "HingeJoint": {"anchor": [1, 0, 0], "axis": [0, 0, 1]}}})",
                                    {.Position = Vec3(1, 5, 0)});
  const Ref<Joint> hinge = bob->Get<Joint>();
  hinge->SetReportsForce(false);
  RunFor(0.3f);
  // It swings as before, but keeps no count of what it takes to.
  EXPECT_NEAR(Distance(bob->Position(), {2, 5, 0}), 1, 0.02f);
  EXPECT_EQ(hinge->CurrentForce(), Vec3());
  EXPECT_EQ(hinge->CurrentTorque(), Vec3());
  // A joint that can break must measure what pulls on it.
  hinge->SetBreakForce(1e6f);
  RunFor(0.1f);
  EXPECT_GT(Length(hinge->CurrentForce()), 2 * 9.81f * 0.9f);
}

TEST_F(Joints, AJointBreaksPastItsForceAndSaysSo) {
  const Ref<SceneObject> anchor =
      Make(R"({"components": {"Rigidbody": {"kinematic": true}, "BoxCollider": {}}})", {.Position = Vec3(0, 10, 0)});
  const Ref<SceneObject> load =
      Make(R"({"components": {"Rigidbody": {"mass": 10}, "BoxCollider": {}, "FixedJoint": {"breakForce": 300}}})",
           {.Position = Vec3(0, 8.5f, 0)});
  load->Get<Joint>()->SetConnectedBody(anchor->Get<Rigidbody>());
  std::vector<float> broken;
  load->Get<Joint>()->Broken().Subscribe(*load, [&](float force) { broken.push_back(force); });
  RunFor(0.5f);
  EXPECT_TRUE(broken.empty());
  EXPECT_NEAR(load->Position().y, 8.5f, 0.02f);
  load->Get<Rigidbody>()->AddForce({0, -5000, 0});
  RunFrames(2);
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_GT(broken[0], 300);
  RunFor(0.5f);
  EXPECT_FALSE(load->Get<Joint>());
  EXPECT_LT(load->Position().y, 8);
}

TEST_F(Joints, DestroyingABodyRemovesItsJointFirst) {
  const Ref<SceneObject> a = Box({0, 5, 0});
  const Ref<SceneObject> b = Box({0, 6.5f, 0});
  const Ref<FixedJoint> joint = a->Add<FixedJoint>();
  joint->SetConnectedBody(b->Get<Rigidbody>());
  RunFrames(2);
  ASSERT_TRUE(joint->Native());
  b->Destroy();
  RunFor(1);
  EXPECT_FALSE(joint->Native());
  EXPECT_NEAR(a->Position().y, 0.5f, 0.05f);
}

TEST_F(Joints, AJointHoldsTheSamePointsWhenItsBodysCentreMoves) {
  // A weight hung from a pivot by a fixed joint, its box a metre below its object: switching the box off and on
  // moves the body's centre of mass by that metre each time, and the joint must not move the object with it.
  const Ref<SceneObject> pivot =
      Make(R"({"components": {"Rigidbody": {"kinematic": true}, "SphereCollider": {"radius": 0.1}}})",
           {.Position = Vec3(0, 6, 0)});
  const Ref<SceneObject> weight = Make(R"({"components": {"Rigidbody": {"mass": 5, "interpolate": false},
    "BoxCollider": {"size": [0.3, 0.3, 0.3], "center": [0, -1, 0]}}})",
                                       {.Position = Vec3(0, 5, 0)});
  const Ref<FixedJoint> joint = weight->Add<FixedJoint>();
  joint->SetConnectedBody(pivot->Get<Rigidbody>());
  const Ref<Collider> box = weight->Get<Collider>();
  for (const bool on : {false, true, false, true}) {
    box->SetEnabled(on);
    RunFor(0.5f);
    SCOPED_TRACE(on ? "box on" : "box off");
    EXPECT_NEAR(Distance(weight->Position(), {0, 5, 0}), 0, 0.02f);
    EXPECT_NEAR(Distance(pivot->ToWorld(joint->ConnectedAnchor()), weight->Position()), 0, 0.02f);
  }
}

TEST_F(Joints, AConfigurableJointDrivesTowardItsTargetRotation) {
  Physics().SetGravity({});
  const Ref<SceneObject> arm = Box({0, 5, 0}, {1, 0.2f, 0.2f});
  const Ref<ConfigurableJoint> joint = arm->Add<ConfigurableJoint>();
  for (int axis = 3; axis < 6; ++axis) joint->SetMotion(axis, JointMotion::Free);
  joint->SetAngularDrive({.Stiffness = 200, .Damper = 20});
  joint->SetTargetRotation(AngleAxis(40, kForward));
  RunFor(3);
  EXPECT_NEAR(Angle(arm->Rotation(), AngleAxis(40, kForward)), 0, 2) << EulerAngles(arm->Rotation()).z;
  EXPECT_NEAR(Length(arm->Position() - Vec3(0, 5, 0)), 0, 0.01f);
}

// An elastic band: a 10 kg body hung on a linear drive of 2000 N/m sags by m g / k and springs back when let go;
// a locked axis stays put.
TEST_F(Joints, ALinearDriveHoldsABodyLikeAnElasticBand) {
  const Ref<SceneObject> weight = Box({0, 5, 0}, Vec3(0.4f), R"(, "mass": 10)");
  const Ref<ConfigurableJoint> band = weight->Add<ConfigurableJoint>();
  band->SetMotion(0, JointMotion::Free);
  band->SetMotion(1, JointMotion::Free);
  for (int axis = 3; axis < 6; ++axis) band->SetMotion(axis, JointMotion::Free);
  band->SetLinearDrive({.Stiffness = 2000, .Damper = 150});
  RunFor(3);
  const float sag = 10 * 9.81f / 2000;
  EXPECT_NEAR(weight->Position().y, 5 - sag, 0.02f);
  weight->Get<Rigidbody>()->SetVelocity({-6, 0, 3});
  RunFrames(3);
  EXPECT_LT(weight->Position().x, -0.1f) << "pulled aside";
  EXPECT_NEAR(weight->Position().z, 0, 1e-3f) << "the locked axis";
  RunFor(3);
  EXPECT_NEAR(weight->Position().x, 0, 0.02f) << "and back";
}

}  // namespace
}  // namespace engine
