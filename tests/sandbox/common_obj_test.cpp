#include "sandbox/objects/common_obj.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/physics/collider.h"
#include "engine/render/shape.h"
#include "frame/effects/vfx_factory.h"
#include "sandbox_scope.h"
#include "world/repository/factory.h"

namespace sandbox {
namespace {

class Props : public SandboxScopeTest {
 protected:
  Props() {
    SandboxScopeTest::Make(R"({"components": {"BoxCollider": {"size": [20, 1, 4]}}})", {.Position = Vec3(0, -0.5f, 0)});
  }

  Ref<CommonObj> Make(const std::string& id) {
    const auto made = scope->Get<world::IMainFactory>().Create<world::AbstractObject>(id, {0, 0.6f, 0});
    return made.As<CommonObj>();
  }
  // A shot that lands on the prop's collider, or a blast at its middle.
  world::DamageArgs Hit(CommonObj& prop, float amount, world::HitType type) {
    RaycastHit hit;
    hit.Collider = prop.Self().GetInChildren<Collider>();
    hit.Point = prop.Self().Position();
    hit.Normal = {0, 0, -1};
    return {amount, {}, hit.Point, type, type == world::HitType::RayCast ? hit : RaycastHit{}};
  }
  int FiresOut() { return dynamic_cast<frame::VFXFactory&>(scope->Get<frame::IVFXFactory>()).CountOut("BurnProp_FX"); }
  int DustOut() { return dynamic_cast<frame::VFXFactory&>(scope->Get<frame::IVFXFactory>()).CountOut("Dust"); }
  long Heard(const std::string& sound) {
    const auto& played = SystemOf<AudioSystem>().Played();
    return std::count_if(played.begin(), played.end(),
                         [&](const std::string& name) { return name.find(sound) != std::string::npos; });
  }
};

TEST_F(Props, AShotShowsDustOnTheColliderItHitAndABlastShowsNone) {
  const Ref<CommonObj> crate = Make("crate");
  world::DamageArgs blast = Hit(*crate, 10, world::HitType::Explosion);
  crate->GetDamage(blast);
  EXPECT_EQ(DustOut(), 0);
  // Past the frames in which one sound is not played twice.
  RunFrames(5);
  world::DamageArgs shot = Hit(*crate, 10, world::HitType::RayCast);
  crate->GetDamage(shot);
  EXPECT_EQ(DustOut(), 1);
  EXPECT_EQ(Heard("crate_knock"), 2);
  EXPECT_FLOAT_EQ(crate->Health().CurrentHealth(), 40);
  // It plays out and goes back to the pool.
  RunFor(2);
  EXPECT_EQ(DustOut(), 0);
}

TEST_F(Props, ADeadCrateShowsItsDeathOnceAndGoesASecondLater) {
  const Ref<CommonObj> crate = Make("crate");
  world::DamageArgs shot = Hit(*crate, 100, world::HitType::RayCast);
  crate->GetDamage(shot);
  EXPECT_TRUE(crate->Health().IsDead());
  EXPECT_EQ(Heard("thud"), 1);
  EXPECT_FALSE(crate->Self().IsActive());
  const long knocks = Heard("crate_knock");
  world::DamageArgs again = Hit(*crate, 10, world::HitType::RayCast);
  crate->GetDamage(again);
  EXPECT_EQ(Heard("crate_knock"), knocks);
  RunFor(0.5f);
  EXPECT_TRUE(crate);
  RunFor(0.7f);
  EXPECT_FALSE(crate);
}

TEST_F(Props, TheStrongBlockSoundsAndShowsItsHitsButNeverBreaks) {
  const Ref<CommonObj> block = Make("strong");
  world::DamageArgs shot = Hit(*block, 1000, world::HitType::RayCast);
  block->GetDamage(shot);
  EXPECT_EQ(DustOut(), 1);
  EXPECT_EQ(Heard("thud"), 1);
  EXPECT_FALSE(block->Health().IsDead());
  RunFor(1.5f);
  EXPECT_TRUE(block);
}

// The shipped crate catches at 12 and burns 10 points a second (its 60 in 6 s), though its fire could last 8.
TEST_F(Props, ACrateCatchesFireOnceItsFlamesAddUpAndBurnsDownCharred) {
  const Ref<CommonObj> crate = Make("crate");
  for (int sweep = 1; sweep <= 3; ++sweep) {
    world::DamageArgs flame = Hit(*crate, 4, world::HitType::Elemental);
    crate->GetDamage(flame);
    EXPECT_EQ(crate->Burning().IsBurning(), sweep == 3) << "8 is short of 12, 12 is not";
  }
  EXPECT_EQ(FiresOut(), 1);
  EXPECT_FLOAT_EQ(crate->Health().CurrentHealth(), 48);
  RunFor(3);
  EXPECT_NEAR(crate->Health().CurrentHealth(), 48 - 30, 1);
  // Hit again while burning: the health takes it, the fire does not start twice.
  world::DamageArgs more = Hit(*crate, 4, world::HitType::Elemental);
  crate->GetDamage(more);
  EXPECT_EQ(FiresOut(), 1);
  const Ref<Shape> plank = crate->Self().GetInChildren<Shape>();
  // 14 points left: gone in 1.4 s, and the dead crate stays a second.
  RunFor(1.6f);
  EXPECT_TRUE(crate->Health().IsDead());
  EXPECT_EQ(FiresOut(), 0);
  EXPECT_FLOAT_EQ(plank->Scorch(), 1);
}

TEST_F(Props, ACrateDeletedWhileItBurnsGivesItsFireBack) {
  const Ref<CommonObj> crate = Make("crate");
  world::DamageArgs flame = Hit(*crate, 20, world::HitType::Elemental);
  crate->GetDamage(flame);
  RunFrames(5);
  ASSERT_EQ(FiresOut(), 1);
  crate->Self().Destroy();
  RunFrames(1);
  EXPECT_EQ(FiresOut(), 0);
}

}  // namespace
}  // namespace sandbox
