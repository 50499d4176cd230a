/*
 * Covers the damage factors by body part and material, and two components that keep an object at a
 * target. The constraint has its offset in its content, while the follower takes it from where the
 * two objects stand at the start.
 */
#include "world/props/followers.h"

#include "engine/scene/scene_object.h"
#include "support/world_test.h"
#include "world/damage/damage_multiplayer.h"

namespace world {
namespace {

using Followers = engine::WorldTest;

TEST(DamageMultiplayer, FactorsByPartAndMaterial) {
  struct Case {
    PartType part;
    float plain, meat, metal;
  };
  // Metal is a quarter of meat in each row, as with the head's 2 and 0.5. Plain differs from meat
  // for the head alone.
  const Case cases[] = {{PartType::Head, 6, 2, 0.5f},
                        {PartType::Legs, 0.7f, 0.7f, 0.175f},
                        {PartType::Arms, 1, 1, 0.25f},
                        {PartType::Body, 1, 1, 0.25f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(DamageMultiplayer::GetMultiplier(c.part), c.plain);
    EXPECT_FLOAT_EQ(DamageMultiplayer::GetMultiplier(c.part, PartMaterial::Meat), c.meat);
    EXPECT_FLOAT_EQ(DamageMultiplayer::GetMultiplier(c.part, PartMaterial::Metal), c.metal);
  }
}

TEST_F(Followers, AConstraintStaysAtItsTargetAndGoesWithIt) {
  const Ref<SceneObject> root = Make(R"({"children": {
    "Target": {"position": [1, 2, 0]},
    "Stuck": {"components": {"FixedConstraint": {"_target": "Target", "_offset": [0, 1, 0]}}}}})");
  const Ref<SceneObject> target = root->Find("Target"), stuck = root->Find("Stuck");
  RunFrames(2);
  EXPECT_FALSE(stuck->Parent()) << "it leaves its parent when it starts";
  // The target's height of 2 plus the offset of 1 gives 3.
  EXPECT_NEAR(stuck->Position().y, 3, 1e-4f);
  target->Destroy();
  RunFrames(3);
  EXPECT_FALSE(stuck);
}

TEST_F(Followers, AFollowerWithoutSmoothingKeepsItsOffsetEveryFrame) {
  const Ref<SceneObject> target = SceneObject::Create("target");
  target->SetPosition({1, 2, 0});
  const Ref<SceneObject> follower = SceneObject::Create("follower");
  follower->SetPosition({1, 0, 0});
  follower->Add<Follower>()->follow = target;
  // These frames must come before the move, so that the follower takes its offset, two below the
  // target, from the old places. Afterwards it stands at (5, 0), and a yaw does not change a
  // vertical offset.
  RunFrames(2);
  target->SetPosition({5, 2, 0});
  target->SetRotation(engine::Euler(0, 90, 0));
  RunFrames(1);
  EXPECT_NEAR(follower->Position().x, 5, 1e-4f);
  EXPECT_NEAR(follower->Position().y, 0, 1e-4f);
  EXPECT_NEAR(engine::EulerAngles(follower->Rotation()).y, 90, 1e-2f);
}

}  // namespace
}  // namespace world
