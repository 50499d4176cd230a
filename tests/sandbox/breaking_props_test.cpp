#include <fmt/format.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "frame/effects/vfx_factory.h"
#include "sandbox/objects/brick_wall.h"
#include "sandbox/sandbox_scope.h"
#include "world/repository/factory.h"
#include "world/repository/sandbox_repository.h"

namespace sandbox {
namespace {

// The shipped props, made by id in the sandbox's scope on the yard's floor.
class BreakingProps : public SandboxScopeTest {
 protected:
  BreakingProps() { Make(R"({"position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [200, 1, 40]}}})"); }

  world::IMainFactory& Factory() { return scope->Get<world::IMainFactory>(); }
  // The objects of the repository with that factory id.
  std::vector<Ref<world::AbstractObject>> Named(std::string_view id) {
    std::vector<Ref<world::AbstractObject>> found;
    for (const Ref<world::AbstractObject>& object : scope->Get<world::ISandboxRepository>().AbstractObjects()) {
      if (object && object->NameKey() == id && !object->Self().IsDoomed()) found.push_back(object);
    }
    return found;
  }
  int EffectsOut(std::string_view name) {
    return dynamic_cast<frame::VFXFactory&>(scope->Get<frame::IVFXFactory>()).CountOut(name);
  }
  static world::DamageArgs Shot(float amount, Collider& collider) {
    RaycastHit hit{.Collider = &collider, .Point = collider.Self().Position(), .Normal = {0, 0, -1}};
    return world::DamageArgs(amount, {}, hit.Point, world::HitType::RayCast, hit, hit.Normal);
  }
};

TEST_F(BreakingProps, AShotWallBreaksOnceIntoItsNumberedPiecesWhereTheyStood) {
  const Ref<BrickWall> wall = Factory().Create<world::AbstractObject>("wall", {2, 0, 0}).As<BrickWall>();
  ASSERT_TRUE(wall);
  RunFrames(2);
  std::vector<Vec3> places;
  for (int k = 1; k <= 4; ++k) places.push_back(wall->Self().Find(fmt::format("Piece{}", k))->Position());
  // Shots at a brick wear the wall down; the last two land in one frame, and each would be the end of it.
  Ref<world::IDamagable> brick = wall->Self().Find("Block1")->Get<world::IDamagable>();
  Collider& collider = *wall->Self().Find("Block1")->Get<Collider>();
  world::DamageArgs first = Shot(100, collider);
  brick->GetDamage(first);
  EXPECT_FALSE(wall->IsBroken());
  world::DamageArgs second = Shot(100, collider), third = Shot(100, collider);
  brick->GetDamage(second);
  brick->GetDamage(third);
  EXPECT_TRUE(wall->IsBroken());
  RunFrames(2);
  EXPECT_FALSE(wall);
  for (int k = 1; k <= 4; ++k) {
    const std::vector<Ref<world::AbstractObject>> pieces = Named(fmt::format("piece{}", k));
    ASSERT_EQ(pieces.size(), 1u) << k;
    EXPECT_LT(Length(pieces[0]->Self().Position() - places[k - 1]), 0.05f) << k;
  }
  EXPECT_EQ(EffectsOut("BrickBurst"), 3);
  RunFor(2);
  EXPECT_EQ(EffectsOut("BrickBurst"), 0);
}

TEST_F(BreakingProps, AWallStopsShotsAndTakesOnlyAKnockHarderThanItsLimit) {
  const Ref<BrickWall> wall = Factory().Create<world::AbstractObject>("wall", {2, 0, 0}).As<BrickWall>();
  RunFrames(2);
  EXPECT_EQ(wall->Self().Find("Block3")->Get<world::IDamagable>()->HitScanBlocking(), world::HitScanBlocking::Strong);
  // A crate thrown gently leaves it whole; one thrown hard knocks it down.
  for (const auto& [speed, breaks] : {std::pair{8.0f, false}, std::pair{30.0f, true}}) {
    const Ref<world::AbstractObject> crate = Factory().Create<world::AbstractObject>("crate", {-0.5f, 1.2f, 0});
    crate->Self().Get<Rigidbody>()->SetVelocity({speed, 0, 0});
    RunFor(0.4f);
    EXPECT_EQ(!wall || wall->IsBroken(), breaks) << speed;
    if (crate) crate->Self().Destroy();
  }
}

}  // namespace
}  // namespace sandbox
