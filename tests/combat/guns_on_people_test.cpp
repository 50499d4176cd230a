/*
 * Fires guns at real mannequins instead of plain boxes. SetUpRow has to run before Gun, because it
 * measures the chest height to which Gun lifts the muzzle. Damage is read as health lost since the
 * start, so a second shot adds to the first and a test must subtract to tell them apart. The last
 * test puts the pistol in a character's hand instead and watches the holder's health.
 */
#include "characters/character_test.h"
#include "combat/weapons/hit_scan_weapon.h"

namespace cast {
namespace {

// Mannequins in a row along +x, and guns held still at chest height, pointing at them.
class GunsOnPeople : public CharacterTest {
 protected:
  Ref<HitScanWeapon> Gun(std::string_view kind) {
    const Ref<SceneObject> gun = Make(fmt::format(R"({{"extends": "weapons/{}",
                                                     "components": {{"Rigidbody": {{"kinematic": true}}}}}})",
                                                  kind),
                                      {.Position = Vec3(-2, 0, 0)});
    // The weapon's muzzle is not at its origin, so its height is read after the gun is made and
    // the whole gun is moved by the difference.
    const Ref<HitScanWeapon> weapon = gun->Get<HitScanWeapon>();
    // The muzzle at the height of the chests.
    gun->SetPosition(gun->Position() + Vec3(0, chestHeight - weapon->ShootOrigin().Position().y, 0));
    return weapon;
  }

  // Needs at least one x, since the first person gives the chest height. Give the nearest first,
  // because the tests read row[0] as the one a shot meets first.
  void SetUpRow(std::initializer_list<float> xs) {
    for (float x : xs) row.push_back(Spawn("slim", {x, 0, 0}));
    // The people settle into their stance before the chest is measured; it is not at the same
    // height when they have just appeared.
    RunFrames(20);
    chestHeight = PartNamed(*row[0], "Chest")->Self().Position().y;
  }

  std::vector<float> Hurt() const {
    std::vector<float> lost;
    // Counts from a full health of 100.
    for (const Ref<Character>& person : row) lost.push_back(100 - person->Health().CurrentHealth());
    return lost;
  }

  std::vector<Ref<Character>> row;
  float chestHeight = 1.2f;
};

TEST_F(GunsOnPeople, ABulletHurtsThePersonItMeetsOnceAndAPiercingBoltEveryoneInARow) {
  SetUpRow({2, 3.5f});
  Gun("pistol")->CreateRayCast(0);
  const std::vector<float> pistol = Hurt();
  EXPECT_GT(pistol[0], 0);
  EXPECT_EQ(pistol[1], 0) << "the pistol's one hit is spent on the first";

  Gun("piercer")->CreateRayCast(0);
  const std::vector<float> piercer = Hurt();
  EXPECT_GT(piercer[0], pistol[0]);
  EXPECT_GT(piercer[1], 0) << "the bolt passes through the first person's parts without spending its budget";
  // The first person's total holds both shots. If the pistol took 20 and the total were 60, the
  // bolt took 40, and the second person must have lost 40 as well.
  EXPECT_NEAR(piercer[1], piercer[0] - pistol[0], 0.01f) << "and hurts the second once, as it did the first";
}

// A hand can hold a long gun twisted toward the camera; its shot still flies along the play plane, where people are.
TEST_F(GunsOnPeople, AGunTwistedOutOfThePlayPlaneStillShootsAlongIt) {
  SetUpRow({2});
  const Ref<HitScanWeapon> gun = Gun("piercer");
  SceneObject& body = gun->Self();
  body.SetPosition(body.Position() + Vec3(0, 0, -0.4f));
  // A yaw of 90 points the barrel along +x, and 25 more turns it toward the camera, giving a
  // forward z of cos 115°, about -0.42. Flying along the barrel, the shot would be some 1.9
  // further off the plane after the 4 units to the person, and would miss.
  body.SetRotation(Euler(0, 90 + 25, 0));
  ASSERT_LT(gun->ShootOrigin().Forward().z, -0.3f);
  const Vec3 end = gun->CreateRayCast(0);
  EXPECT_GT(Hurt()[0], 0);
  EXPECT_NEAR(end.z, 0, 0.2f) << "it ends at the person, not far across the plane";
}

}  // namespace
}  // namespace cast

namespace cast {
namespace {

TEST_F(GunsOnPeople, AHeldPistolFiresAndNeverHurtsItsHolder) {
  SetUpRow({0});
  const Ref<Character> holder = row[0];
  const Ref<SceneObject> pistol =
      Make(R"({"extends": "weapons/pistol"})", {.Position = holder->PropHandler().Self().Position()});
  RunFrames(30);
  ASSERT_TRUE(holder->PropHandler().IsPickedUp());
  const Ref<HitScanWeapon> gun = pistol->Get<HitScanWeapon>();
  gun->StartShooting();
  int shots = 0;
  for (int frame = 0; frame < 60; ++frame) {
    RunFrames(1);
    // Counts frames with a tracer in the air, not shots. It has to be above 0, or the holder's
    // full health would prove nothing.
    shots += gun->TracersOut() > 0;
  }
  EXPECT_GT(shots, 0);
  EXPECT_EQ(holder->Health().CurrentHealth(), 100);
}

}  // namespace
}  // namespace cast
