/*
 * Checks the flamethrower's sweep and the crowbar's blows. The flame tests place small targets
 * along the nozzle's line and count the records after a shot or a second of auto-fire. The crowbar
 * tests build collisions by hand and pass them straight to CollisionEnter, so that part, speed and
 * struck object are exact and don't depend on the physics step. BlowTarget copies melee details
 * while they are live, and ShotTarget keeps whole records for the flames.
 */
#include <gtest/gtest.h>

#include "combat/melee/melee_weapon.h"
#include "combat/weapons/flamethrower.h"
#include "engine/content/fields.h"
#include "engine/paint/decals.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "gun_test.h"
#include "world/drag/abstract_draggable.h"

namespace cast {
namespace {

// Keeps what each melee record carried while it was live: its details go back to the pool when the call returns.
class BlowTarget final : public Component, public IDamagable {
 public:
  // Plain values only, so that a blow can be examined after the pooled details have been given
  // back.
  struct Blow {
    float Amount;
    world::MeleeDamageType Type;
    bool FromWeapon;
  };
  void GetDamage(DamageArgs& args) override {
    const Ref<world::MeleeCustomData> details = args.CustomData.As<world::MeleeCustomData>();
    // On failure this returns from GetDamage without adding a blow, so the details are not read
    // through a null Ref.
    ASSERT_TRUE(details);
    // The source is compared with the sender here, during the call, because the details may be
    // reused for another blow later.
    Blows.push_back({args.Amount, details->DamageType, details->SourceObj == args.Sender});
  }
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Weak; }

  std::vector<Blow> Blows;
};
REGISTER_TYPE(BlowTarget);

class Flames : public HitScan {
 protected:
  // Still at (0, 5, 0) with its nozzle along +x; its sweep runs along y = 5.02 from x = 0.56.
  Ref<Flamethrower> Thrower() {
    // Kinematic, so that neither gravity nor a push moves the nozzle off the line on which the
    // targets stand.
    return Make(R"({"extends": "weapons/flamethrower", "components": {"Rigidbody": {"kinematic": true}}})",
                {.Position = Vec3(0, 5, 0)})
        ->Get<Flamethrower>();
  }
  // Boxes of 0.1 placed 0.3 apart leave gaps of 0.2, so the sweep meets them one after another.
  // Character id 0 stands for no character: targets with that id are burnt separately and not
  // merged into one.
  Ref<ShotTarget> Small(float x, int characterId = 0) {
    return Make(fmt::format(R"({{"components": {{"BoxCollider": {{"size": 0.1}},
                                  "ShotTarget": {{"_characterId": {}}}}}}})",
                            characterId),
                {.Position = Vec3(x, 5.02f, 0)})
        ->Get<ShotTarget>();
  }
};

TEST_F(Flames, ASweepBurnsEachCharacterOnceAndReachesTheFirstSixThroughEverything) {
  const Ref<Flamethrower> thrower = Thrower();
  const std::vector<Ref<ShotTarget>> one = {Small(1.0f, 7), Small(1.3f, 7), Small(1.6f, 7)};
  const Ref<ShotTarget> other = Small(1.9f, 8);
  RunFrames(1);
  int selfBurns = 0;
  const Subscription heard = thrower->Health().OnGetDamage()->Subscribe([&] { ++selfBurns; });
  thrower->Shoot();
  // The three boxes share character 7, so the nearest takes the burn and the other two get
  // nothing. Character 8 stands behind them and still burns, which shows that the flame is not
  // stopped by what it meets.
  EXPECT_EQ(Counts(one), (std::vector<size_t>{1, 0, 0}));
  ASSERT_EQ(other->Records.size(), 1u);
  const DamageArgs& record = other->Records[0];
  EXPECT_EQ(record.HitType, world::HitType::Elemental);
  EXPECT_EQ(record.Sender.Get(), thrower.Get());
  EXPECT_FLOAT_EQ(record.Amount, thrower->Damage());
  EXPECT_EQ(thrower->ElementalType(), world::ElementalType::Fire);
  // The sweep starts inside the gun's own collider, which is not among them: it never burns itself.
  EXPECT_EQ(selfBurns, 0);
}

TEST_F(Flames, ASeventhThingInTheFlameIsMissed) {
  const Ref<Flamethrower> thrower = Thrower();
  std::vector<Ref<ShotTarget>> row;
  // The row runs from x = 0.9 to x = 2.7, nearest first, so the order of the counts is the order
  // along the flame.
  for (int i = 0; i < 7; ++i) row.push_back(Small(0.9f + 0.3f * i));
  RunFrames(1);
  thrower->Shoot();
  EXPECT_EQ(Counts(row), (std::vector<size_t>{1, 1, 1, 1, 1, 1, 0}));
}

TEST_F(Flames, AutoFireShowsTheFlameUnheldAndSweepsAtTheFireRate) {
  const Ref<Flamethrower> thrower = Thrower();
  const Ref<ShotTarget> target = Small(1.5f);
  const Ref<ParticleSystem> flame = thrower->Self().Find("Muzzle/Flame")->Get<ParticleSystem>();
  RunFrames(1);
  EXPECT_FALSE(flame->IsPlaying());
  thrower->ToggleAutoShoot();
  EXPECT_TRUE(flame->IsPlaying());
  RunFor(1);
  // FireRate is the time between sweeps in seconds, not a number per second, hence the division.
  // Firing falls on whole frames, so the count may differ a little: an interval of 0.12 s would
  // give 8.3 here, while a shot every fourth frame gives 8 in 30 frames. The tolerance of 1.5
  // covers this.
  const float sweeps = 1 / thrower->FireRate();
  EXPECT_NEAR(static_cast<float>(target->Records.size()), sweeps, 1.5f);
  thrower->ToggleAutoShoot();
  EXPECT_FALSE(flame->IsPlaying());
  // Deleted while it fires, it leaves quietly.
  thrower->ToggleAutoShoot();
  thrower->Self().Destroy();
  RunFrames(3);
}

class Blades : public WorldTest {
 protected:
  // A crowbar in the air with a third collider that is neither handle nor head, and a target to strike.
  Blades() {
    // Without gravity the crowbar stays in the air, three units from the target, so the blows
    // counted are those a test hands in.
    _crowbar = Make(R"({"extends": "weapons/crowbar", "components": {"Rigidbody": {"useGravity": false}},
                        "children": {"Charm": {"components": {"BoxCollider": {"size": 0.05}}}}})",
                    {.Position = Vec3(0, 3, 0)})
                   ->Get<MeleeWeapon>();
    _target = Make(R"({"components": {"BoxCollider": {"size": 0.5}, "BlowTarget": {}}})", {.Position = Vec3(3, 3, 0)})
                  ->Get<BlowTarget>();
    RunFrames(1);
  }

  // Describes a contact between the named part of the crowbar and the target. The velocity lies
  // wholly along x, so its length is exactly the given speed and can be compared with a part's
  // threshold.
  Collision Contact(std::string_view own, float speed) {
    Collision collision;
    // Which collider stands in This decides which part strikes, and with it the damage and the
    // speed needed.
    collision.This = _crowbar->Self().Find(own)->Get<Collider>();
    collision.Other = _target->Self().Get<Collider>();
    collision.RelativeVelocity = {speed, 0, 0};
    collision.Contacts.push_back({.Point = {3, 3, 0}, .Normal = {-1, 0, 0}});
    return collision;
  }

  Ref<MeleeWeapon> _crowbar;
  Ref<BlowTarget> _target;
};

TEST_F(Blades, APartStrikesWithItsOwnDamageAndKindOnlyAboveItsSpeed) {
  struct Case {
    const char* Part;
    float Speed;
    float Amount;  // 0 for no blow
  };
  // The speed must be above the part's threshold, not equal to it: the handle strikes at 3.01 but
  // not at 3, the head at 2.6 but not at 2.5. The charm belongs to neither part, so even 50 gives
  // no blow.
  for (const Case& c : {Case{"Handle", 3.01f, 8}, Case{"Handle", 3, 0}, Case{"Head", 2.6f, 30}, Case{"Head", 2.5f, 0},
                        Case{"Charm", 50, 0}}) {
    // Blows pile up over the cases, so the list is emptied to let the size of 1 below speak for
    // this case alone.
    _target->Blows.clear();
    _crowbar->CollisionEnter(Contact(c.Part, c.Speed));
    if (c.Amount == 0) {
      EXPECT_TRUE(_target->Blows.empty()) << c.Part << " at " << c.Speed;
      continue;
    }
    ASSERT_EQ(_target->Blows.size(), 1u) << c.Part << " at " << c.Speed;
    EXPECT_FLOAT_EQ(_target->Blows[0].Amount, c.Amount);
    EXPECT_EQ(_target->Blows[0].Type, world::MeleeDamageType::Blunt);
    EXPECT_TRUE(_target->Blows[0].FromWeapon);
  }
  // After the blows above, each details record taken from the pool must have been given back.
  EXPECT_EQ(world::MeleeCustomData::CountOut(), 0);
}

TEST_F(Blades, AHeadThatStrikesABodyTakesPaintOnceItIsOn) {
  const Ref<SceneObject> body =
      Make(R"({"components": {"BoxCollider": {"size": 0.5}, "ShotTarget": {"_characterId": 3}}})",
           {.Position = Vec3(3, 3, 0)});
  Collision strike = Contact("Head", 10);
  // Both targets stand at the same place, but the collision names its other collider outright, so
  // there is no doubt about which is struck.
  strike.Other = body->Get<Collider>();
  const SceneObject& head = *_crowbar->Self().Find("Head");
  ASSERT_TRUE(_crowbar->IsPaintable());
  _crowbar->CollisionEnter(strike);
  // The order of the three strikes matters: the first two must leave the count at 0, so that the
  // final 1 can come only from a body struck with paint on.
  EXPECT_EQ(SystemOf<Decals>().CountOn(head), 0) << "paint is off";
  _crowbar->EnablePaint();
  _crowbar->CollisionEnter(Contact("Head", 10));
  EXPECT_EQ(SystemOf<Decals>().CountOn(head), 0) << "not a body";
  _crowbar->CollisionEnter(strike);
  EXPECT_EQ(SystemOf<Decals>().CountOn(head), 1);
}

TEST_F(Blades, TheWeaponKeepsToItsBandAndSquaresToTheViewWhenADragStartsOrEnds) {
  _crowbar->Self().SetPosition({0, 3, 2});
  RunFrames(1);
  // Put at z = 2, far outside the band, the crowbar is brought back to the band's edge at 0.3
  // within one frame.
  EXPECT_NEAR(_crowbar->Self().Position().z, 0.3f, 1e-4f);

  for (const bool flipped : {false, true}) {
    // Tilted about all three axes and spinning, so that the checks below can pass only if
    // FixRotation itself squares the weapon and stops it.
    _crowbar->Self().SetRotation(Euler(30, 10, 50));
    _crowbar->Rigidbody->SetAngularVelocity({1, 2, 3});
    // Set before FixRotation, which takes the side to face from it: the weapon's right points to
    // -z normally and to +z when flipped.
    _crowbar->Drag()->IsFlipped = flipped;
    _crowbar->FixRotation();
    const Vec3 right = _crowbar->Self().Right();
    EXPECT_NEAR(right.z, flipped ? 1 : -1, 1e-4f) << flipped;
    EXPECT_NEAR(Length(_crowbar->Rigidbody->AngularVelocity()), 0, 1e-4f);
  }
}

}  // namespace
}  // namespace cast
