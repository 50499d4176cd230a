/*
 * Throws a real physics blade into a unit's shown head and watches health and blood while it
 * sticks there. The component on the head's collider decides the outcome: ZorbinStabble takes
 * points at a steady beat, MiniBossStabble only bleeds for a limited time. Blood is counted as
 * effects still out of the pool, so a count of 0 also shows that they were returned. The last test
 * throws nothing and checks that a cap is switched together with its head.
 */
#include <gtest/gtest.h>

#include "combat/stabbing/stabber.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "frame/effects/vfx_factory.h"
#include "sandbox/sandbox_scope.h"
#include "units/ground/gubba.h"
#include "units/ground/zorbin_head.h"
#include "units/ground/zorbin_stabble.h"
#include "world/repository/factory.h"

namespace cast {
namespace {

using namespace engine;

// A unit on the floor with its head out, and a blade thrown into the face of that head from -x.
class StabbedHeads : public sandbox::SandboxScopeTest {
 protected:
  StabbedHeads() {
    SandboxScopeTest::Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [40, 1, 4]}}})",
                           {.Position = Vec3(0, -0.5f, 0)});
  }

  Ref<Gubba> Spawn(const std::string& id) {
    const auto made = scope->Get<world::IMainFactory>().Create<world::AbstractObject>(id, {2, 0.5f, 0});
    RunFrames(2);
    const Ref<Gubba> unit = made.As<Gubba>();
    unit->Head().ShowHead();
    // The head gets half a second to come out, because ThrownAt reads its position once and does
    // not correct the aim later.
    RunFor(0.5f);
    return unit;
  }
  Ref<Stabber> ThrownAt(ZorbinHead& head) {
    const Vec3 target = head.Collider()->Self().Position();
    const Ref<SceneObject> blade = SandboxScopeTest::Make(R"({
      "components": {
        "Rigidbody": {"mass": 0.3, "useGravity": false, "continuous": true, "interpolate": false},
        "BoxCollider": {"size": [0.4, 0.04, 0.02]},
        "Stabber": {"Tip": "Tip", "Base": "Base", "StabbingColliders": ["."]}
      },
      "children": {"Tip": {"position": [0.2, 0, 0]}, "Base": {"position": [-0.2, 0, 0]}}})",
                                                          {.Position = target - Vec3(0.8f, 0, 0)});
    // The blade starts 0.8 before the target and its tip is 0.2 ahead of its centre, which leaves
    // 0.6 to the collider's origin, or 0.05 s at this speed. Without gravity it flies straight.
    blade->Get<Rigidbody>()->SetVelocity({12, 0, 0});
    return blade->Get<Stabber>();
  }
  int BloodOut() { return dynamic_cast<frame::VFXFactory&>(scope->Get<frame::IVFXFactory>()).CountOut("StabbBlood"); }
};

TEST_F(StabbedHeads, ABladeInAUnitsHeadHurtsItQuietlyEveryTenthOfASecondUntilPulledOut) {
  const Ref<Gubba> unit = Spawn("hopper");
  ZorbinHead& head = unit->Head();
  // A threshold would swallow a frame's hits; the blade's are never counted toward it.
  head.DamageThreshold = 1;
  const Ref<Stabber> blade = ThrownAt(head);
  float before = head.Health().CurrentHealth();
  for (int frame = 0; frame < 30 && !blade->IsStabbing(); ++frame) RunFrames(1);
  ASSERT_TRUE(blade->IsStabbing());
  EXPECT_EQ(BloodOut(), 1);
  // At 0.15 s one tick of 0.1 s has passed and the second has not, so no points are gone yet.
  RunFor(0.15f);
  EXPECT_FLOAT_EQ(head.Health().CurrentHealth(), before) << "the first hit waits two ticks";
  before = head.Health().CurrentHealth();
  const float accumulated = head.AccumulatedDamage;
  RunFor(0.5f);
  const float taken = before - head.Health().CurrentHealth();
  // Half a second at one hit per 0.1 s gives five hits; the margin of one allows for where the
  // ticks fall between frames.
  EXPECT_NEAR(taken / ZorbinStabble::kDamage, 5, 1);
  // Staying out of the threshold's count does not keep the hits out of AccumulatedDamage, which
  // grows by what the health loses.
  EXPECT_FLOAT_EQ(head.AccumulatedDamage - accumulated, taken);
  blade->Self().Destroy();
  // This pause lets the stab end before health is read again, so a last tick cannot fall into the
  // measured half second.
  RunFor(0.2f);
  before = head.Health().CurrentHealth();
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(head.Health().CurrentHealth(), before);
  EXPECT_EQ(BloodOut(), 0) << "the blood goes back to the pool";
}

TEST_F(StabbedHeads, TheBossHeadOnlyBleedsAndForAtMostFourSeconds) {
  const Ref<Gubba> boss = Spawn("ZorbinBoss");
  ZorbinHead& head = boss->Head();
  ASSERT_TRUE(head.Collider()->Self().Get<MiniBossStabble>());
  EXPECT_FALSE(head.Collider()->Self().Get<ZorbinStabble>());
  const float before = head.Health().CurrentHealth();
  const Ref<Stabber> blade = ThrownAt(head);
  for (int frame = 0; frame < 30 && !blade->IsStabbing(); ++frame) RunFrames(1);
  ASSERT_TRUE(blade->IsStabbing());
  RunFor(1);
  EXPECT_EQ(BloodOut(), 1);
  EXPECT_FLOAT_EQ(head.Health().CurrentHealth(), before);
  // Together with the second above this makes 4.5 s. The blade is still in, so it is time that
  // stops the blood and not the blade's removal.
  RunFor(3.5f);
  EXPECT_TRUE(blade->IsStabbing());
  EXPECT_EQ(BloodOut(), 0) << "the blood stops four seconds after the blade went in";
}

TEST_F(StabbedHeads, AJetPilotsCapComesAndGoesWithItsHead) {
  const auto made = scope->Get<world::IMainFactory>().Create<world::AbstractObject>("ZORBIN_MORVO", {2, 2, 0});
  RunFrames(2);
  ZorbinHead& head = made.As<Gubba>()->Head();
  ASSERT_TRUE(head.Self().Get<MorvoZorbinHead>());
  SceneObject& model = *head.Self().Find("Spring/Model");
  SceneObject& cap = *head.Self().Find("Spring/Cap");
  // Hidden, shown, hidden covers a switch in both directions, whatever state the head starts in.
  for (const bool shown : {false, true, false}) {
    head.EnableHeadRenderer(shown);
    EXPECT_EQ(model.IsActiveSelf(), shown);
    EXPECT_EQ(cap.IsActiveSelf(), shown);
  }
}

}  // namespace
}  // namespace cast
