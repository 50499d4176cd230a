/*
 * Checks how a body answers being dragged, frozen, armed and shot. The tests call the drag and
 * damage methods of single parts, with world points turned into pixels by a test camera, and then
 * read the ragdoll, the held gun and the health. Later steps in a test build on the state that
 * earlier ones left, so their order matters.
 */
#include "character_test.h"
#include "characters/props/character_ik.h"
#include "characters/props/custom_prop.h"
#include "combat/weapons/range_weapon.h"
#include "engine/content/fields.h"
#include "engine/render/camera.h"

namespace cast {

// A gun that counts nothing and takes no damage: enough to be held, aimed and fired by a drag.
class HeldTestGun final : public RangeWeapon {
 public:
  void Shoot() override {}
  void GetDamage(world::DamageArgs&) override {}
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Weak; }
};
// Registered so that the template in Gun() can name it as a component.
REGISTER_TYPE(HeldTestGun);

namespace {

class BodyTest : public CharacterTest {
 protected:
  BodyTest() {
    _camera = Make(R"({"position": [0, 1, -10], "components": {"Camera": {}}})")->Get<Camera>();
    // A fixed viewport gives a world point the same pixel on every run.
    _camera->SetViewportSize({1920, 1080});
  }

  Vec2 Pixel(Vec3 point) const { return _camera->WorldToScreen(point).value(); }
  world::DragArgs At(Vec3 point) const { return {.Camera = _camera, .InputPos = Pixel(point), .PointerId = 0}; }
  // Drags the part toward `to` for some frames, fed every frame as the drag controller feeds held drags.
  void DragTo(CharacterPart& part, Vec3 to, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      part.OnDrag(At(to));
      RunFrames(1);
    }
  }
  Ref<CustomProp> Gun(Vec3 position) {
    return Make(
               R"({"layer": "Weapon", "components": {"Rigidbody": {"mass": 1}, "BoxCollider": {"size": [0.08, 0.1, 0.4]},
                    "CustomProp": {}, "HeldTestGun": {}}})",
               {.Position = position})
        ->Get<CustomProp>();
  }

  Ref<Camera> _camera;
};

TEST_F(BodyTest, ADraggedBodyGoesLimpAndGetsUpAfterRelease) {
  const Ref<Character> character = Spawn("slim");
  RunFrames(15);
  std::vector<RagdollState> states;
  // Subscribed before the drag, because GetUp is a passing state: by the final check the body is
  // back in Puppet, and only this record shows it got up on the way.
  character->RagdollRig().State().Subscribe(*character, [&](RagdollState state) { states.push_back(state); });
  CharacterPart& chest = *PartNamed(*character, "Chest");
  const Vec3 start = chest.Self().Position();
  world::DragArgs begin = At(start);
  // The grab names the collider and the point that were hit, as a real press on the chest would.
  begin.RaycastHit.Collider = chest.PartCollider();
  begin.RaycastHit.Point = start;
  chest.OnBeginDrag(begin);
  DragTo(chest, start + Vec3(1, 1.5f, 0), 45);
  EXPECT_EQ(character->State(), RagdollState::Unpinned);
  EXPECT_LT(character->RagdollRig().PinWeight(), 0.01f);
  EXPECT_GT(chest.Self().Position().y, start.y + 1);

  int released = 0;
  character->OnRelease().Subscribe(*character, [&] { ++released; });
  chest.OnEndDrag(At(start));
  // The release is told inside OnEndDrag itself; no frame has run since.
  EXPECT_EQ(released, 1);
  RunFor(6);
  EXPECT_EQ(character->State(), RagdollState::Puppet);
  EXPECT_NE(std::ranges::find(states, RagdollState::GetUp), states.end());
  EXPECT_GT(character->Head()->Self().Position().y, 1.4f);
}

// The two refusals are tried one at a time. The body is unfrozen before the chest is blocked, so
// the second drag meets the block alone. Had either drag been taken, the body would have gone limp
// and lost its pin weight of 1.
TEST_F(BodyTest, AFrozenOrBlockedBodyRefusesTheDrag) {
  const Ref<Character> character = Spawn("slim");
  RunFrames(5);
  CharacterPart& chest = *PartNamed(*character, "Chest");
  character->OnFreeze(true);
  chest.OnBeginDrag(At(chest.Self().Position()));
  DragTo(chest, chest.Self().Position() + Vec3(0, 2, 0), 3);
  character->OnFreeze(false);
  chest.BlockDrag();
  chest.OnBeginDrag(At(chest.Self().Position()));
  DragTo(chest, chest.Self().Position() + Vec3(0, 2, 0), 3);
  EXPECT_EQ(character->State(), RagdollState::Puppet);
  EXPECT_EQ(character->RagdollRig().PinWeight(), 1);
}

TEST_F(BodyTest, AHeldGunIsHeldAimedFiredAndNeverHurtsItsHolder) {
  const Ref<Character> character = Spawn("slim");
  RunFrames(10);
  // Touching the hand is enough to be taken; a second gun is then refused.
  const Ref<CustomProp> gun = Gun(character->PropHandler().Self().Position());
  RunFrames(30);
  ASSERT_TRUE(character->PropHandler().IsPickedUp());
  EXPECT_EQ(character->PropHandler().Prop(), gun);
  EXPECT_FALSE(character->PropHandler().PickUp(Gun({3, 1, 0})));
  EXPECT_LT(Distance(gun->Self().Position(), character->PropHandler().Self().Position()), 0.3f);

  // The shot carries the gun this character holds. Without that, a hit of 30 on the chest would
  // count in full and leave 70 of 100.
  world::DamageArgs own = Bullet(*PartNamed(*character, "Chest"), 30, gun->RangeWeapon);
  PartNamed(*character, "Chest")->GetDamage(own);
  EXPECT_EQ(character->Health().CurrentHealth(), 100);

  // A sideways swipe aims; past 2 units from above the body it fires once the gun has come onto the aim, and back
  // within it stops.
  CharacterPart& chest = *PartNamed(*character, "Chest");
  const Vec3 start = chest.Self().Position();
  chest.OnBeginDrag(At(start));
  // One unit sideways stays under the 2 at which the gun fires. With a gun in hand the same chest
  // drag aims and leaves the body in Puppet, where an unarmed one goes limp.
  DragTo(chest, start + Vec3(1, 0, 0), 2);
  EXPECT_EQ(character->State(), RagdollState::Puppet);
  DragTo(chest, character->Body().Position() + Vec3(2.5f, 1, 0), 2);
  // Two frames are too few for the gun to come onto the aim, so reaching far enough does not fire
  // it yet.
  EXPECT_FALSE(gun->RangeWeapon->IsShooting());
  // No OnDrag is fed during this wait; the last point holds the aim until the gun has settled and
  // fires.
  RunFor(CharacterIK::kFade + CharacterIK::kLongestSettle);
  EXPECT_TRUE(gun->RangeWeapon->IsShooting());
  // A missing aim error counts as 180 degrees, so it fails the check instead of passing as a
  // perfect aim.
  EXPECT_LT(character->IK()->AimError().value_or(180), CharacterIK::kOnTarget);
  // The reach is 2.5 against the 2 that fires: 2.5 / 2 = 1.25. The drag point lies 1 above the
  // body's position, and that height adds nothing; counted in, the reach would be 2.69 and the
  // fill about 1.35.
  EXPECT_NEAR(gun->RangeWeapon->FillLine(), 1.25f, 0.05f);
  DragTo(chest, character->Body().Position() + Vec3(1.5f, 1, 0), 2);
  EXPECT_FALSE(gun->RangeWeapon->IsShooting());
  chest.OnEndDrag(At(start));
  EXPECT_LT(gun->RangeWeapon->FillLine(), 0);

  character->PropHandler().Drop();
  // The gun was let go right at the hand, where a touch is enough to be taken, so this wait also
  // shows that it is not picked up again at once.
  RunFor(0.3f);
  EXPECT_FALSE(character->PropHandler().IsPickedUp());
  EXPECT_FALSE(character->PropHandler().Prop());
}

// Each of the three has one reason of its own to refuse: a killing head shot, a limp body, a
// severed right arm. PickUp is called directly, so no refusal can come from the gun merely missing
// the hand.
TEST_F(BodyTest, PickingUpIsRefusedWhileDeadDraggedOrOneHanded) {
  const Ref<Character> dead = Spawn("slim", {-4, 0, 0});
  const Ref<Character> limp = Spawn("slim", {0, 0, 0});
  const Ref<Character> armless = Spawn("slim", {4, 0, 0});
  RunFrames(5);
  world::DamageArgs kill = Bullet(*dead->Head(), 100);
  dead->Head()->GetDamage(kill);
  limp->SetPuppetState(RagdollState::Unpinned);
  PartNamed(*armless, "UpperArmR")->Disconnect();
  for (const Ref<Character>& character : {dead, limp, armless}) {
    EXPECT_FALSE(character->PropHandler().PickUp(Gun(character->Body().Position() + Vec3(0, 1, 0))));
  }
}

TEST_F(BodyTest, TheFrailPersonLosesALimbABulletAndCrawlsWithoutLegs) {
  const Ref<Character> frail = Spawn("frail");
  RunFrames(10);
  const auto shoot = [&](const char* part) {
    world::DamageArgs shot = Bullet(*PartNamed(*frail, part), 10);
    PartNamed(*frail, part)->GetDamage(shot);
  };
  // The chest itself stays on; the hit costs the left arm instead, and the hand goes with the
  // upper arm.
  shoot("Chest");
  EXPECT_TRUE(PartNamed(*frail, "UpperArmL")->Disconnected);
  EXPECT_TRUE(PartNamed(*frail, "HandL")->Disconnected);
  shoot("ShinL");
  // One lost leg is not enough to crawl. The next shot, at the right foot, takes that leg off at
  // the thigh and brings the crawl.
  EXPECT_FALSE(frail->Animator()->GetBool(AnimatorId("Crawl")));
  shoot("FootR");
  EXPECT_TRUE(PartNamed(*frail, "ThighR")->Disconnected);
  EXPECT_EQ(PartNamed(*frail, "ThighR")->Self().Layer(), LayerNamed("DisconnectedPart"));
  EXPECT_TRUE(frail->Animator()->GetBool(AnimatorId("Crawl")));
  EXPECT_TRUE(frail->RagdollRig().GetUpFromBack().empty());
  EXPECT_EQ(frail->Health().CurrentHealth(), 60);

  // No leg left to lose: the hit severs nothing and does not kill.
  shoot("FootL");
  EXPECT_FALSE(frail->TempDead);
  // An order to walk has to be ignored by a body without legs, so the animator's Walk stays off.
  frail->Locomotion().Move(true);
  EXPECT_FALSE(frail->Animator()->GetBool(AnimatorId("Walk")));
  RunFrames(20);
  // The head and the right arm are what is left to lose, and these two hits end in death.
  for (const char* part : {"Head", "UpperArmR"}) shoot(part);
  EXPECT_TRUE(frail->TempDead);
  EXPECT_TRUE(frail->Health().IsDead());
}

}  // namespace
}  // namespace cast
