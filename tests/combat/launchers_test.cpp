/*
 * Checks the rocket and grenade launchers, from the shot to the last leftover object. A rocket
 * salvo looks for its target when fired, but hurts nothing until the flight time is over; then one
 * blast deals the damage for all its rockets. A grenade is a body of its own that bursts on
 * contact and goes back to its launcher's pool, or is destroyed if the launcher is gone. Tests
 * therefore look just before and just after the expected moment, using frames of 1/30 s. Leftovers
 * are found by counting scene roots by name.
 */
#include <algorithm>
#include <cmath>

#include "combat/gun_test.h"
#include "combat/weapons/grenade_launcher_weapon.h"
#include "combat/weapons/multi_barrel_rocket_weapon.h"
#include "combat/weapons/rocket_damage_dealer.h"
#include "engine/audio/audio_system.h"
#include "engine/content/fields.h"
#include "engine/paint/decals.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/template_pool.h"
#include "frame/settings/game_setting.h"
#include "world/paint/paint_link.h"

namespace cast {
namespace {

// Looks at roots alone, so an object of that name hanging below another is not counted.
int RootsNamed(std::string_view name) {
  const auto roots = World::Current().Graph().Roots();
  return static_cast<int>(
      std::count_if(roots.begin(), roots.end(), [&](const SceneObject* root) { return root->Name() == name; }));
}

// The main setting of one memory tier, and nothing else.
class OneSetting final : public frame::ISettingsManager {
 public:
  explicit OneSetting(std::string_view path) : _setting(LoadAsset<frame::GameSetting>(path)) { _setting->Initialize(); }
  const frame::GameSetting& GetSetting(std::string_view) const override { return *_setting; }
  void AddSetting(Asset<frame::GameSetting>) override {}

 private:
  Asset<frame::GameSetting> _setting;
};

// Reads a blast's values as the character's explosion strategy does: from the sender, while the record is handled.
class BlastReader final : public Component, public IDamagable {
 public:
  void GetDamage(DamageArgs& args) override {
    const Ref<IExplosion> explosion = args.Sender.As<IExplosion>();
    Read.push_back(
        explosion ? std::optional(std::tuple(explosion->ExplosionType(), explosion->HitForce(), explosion->UnPin()))
                  : std::nullopt);
  }
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Weak; }

  std::vector<std::optional<std::tuple<world::ExplosionType, float, float>>> Read;
};
REGISTER_TYPE(BlastReader);

class Launchers : public HitScan {
 protected:
  // Gun hands back the base type, so the result is cast; the Ref is empty if the template holds
  // some other weapon. The speed of 20 is what the frame counts in these tests are based on.
  Ref<MultiBarrelRocketWeapon> Rockets(std::string fields = R"("_rocketSpeed": 20)") {
    return Gun(std::move(fields), "weapons/rocket_launcher").As<MultiBarrelRocketWeapon>();
  }
  // Made without Gun, which would write its fields into a HitScanWeapon component.
  Ref<GrandeLauncherWeapon> Grenades() {
    return Make(R"({"extends": "weapons/grenade_launcher", "components": {"Rigidbody": {"kinematic": true}}})",
                {.Position = Vec3(0, 5, 0)})
        ->Get<GrandeLauncherWeapon>();
  }
  // A grenade of nobody's, held still where it is put.
  Ref<GrenadeBullet> LooseGrenade(Vec3 at) {
    const Ref<GrenadeBullet> grenade =
        Template("weapons/launcher_grenade").Instantiate<GrenadeBullet>({.Position = at});
    // Without this the grenade could fall or be pushed before a test calls Explode, and the
    // distances would no longer hold.
    grenade->Rigidbody->SetKinematic(true);
    return grenade;
  }
  // Counts over everything played so far, so a test with two blasts expects 2 and not 1 again.
  static long Played(std::string_view clip) {
    const auto& played = SystemOf<AudioSystem>().Played();
    return std::count(played.begin(), played.end(), clip);
  }
};

TEST_F(Launchers, ASalvoBlastsWhereItsProbeMeetsAWallAndEveryRocketBurstsThere) {
  const Ref<MultiBarrelRocketWeapon> launcher = Rockets();
  ASSERT_TRUE(launcher);
  const Ref<ShotTarget> wall = Target(10.7f);
  launcher->Shoot();
  // Shoot has already found the wall by now, but the damage waits until the salvo arrives.
  EXPECT_TRUE(wall->Records.empty()) << "the sweep hurts nothing";
  EXPECT_TRUE(launcher->RocketDealer()->IsAttacking());
  // One object for each of the four rockets of the salvo.
  EXPECT_EQ(launcher->HandledObjects().size(), 4u);

  // The wall's face is some 9.75 from the muzzle: half a second at 20 a second.
  RunFrames(12);
  EXPECT_TRUE(wall->Records.empty());
  EXPECT_EQ(Played("rocket_blast"), 0);
  RunFrames(6);
  // Four rockets burst, but the salvo has a single blast, hence one record and one sound.
  ASSERT_EQ(wall->Records.size(), 1u);
  const DamageArgs& blast = wall->Records[0];
  EXPECT_EQ(blast.Sender, launcher);
  EXPECT_EQ(blast.HitType, HitType::Explosion) << "the shipped launcher's records are explosions";
  EXPECT_EQ(blast.CustomData, wall->Self().Get<Collider>());
  // The wall's centre is at 10.7 and its half width is 0.25.
  EXPECT_NEAR(blast.HitPoint.x, 10.45f, 0.01f) << "the wall's nearest point to the blast";
  EXPECT_NEAR(blast.Normal.z, 0, 1e-6f);
  EXPECT_FALSE(launcher->RocketDealer()->IsAttacking());
  EXPECT_TRUE(launcher->HandledObjects().empty());
  EXPECT_EQ(Played("rocket_blast"), 1);
  const auto* sender = dynamic_cast<const IExplosion*>(blast.Sender.Get());
  ASSERT_TRUE(sender);
  EXPECT_EQ(sender->ExplosionType(), world::ExplosionType::Small);

  // Burst rockets linger hidden while their trails fade, and their burst effects go when they have played.
  EXPECT_EQ(RootsNamed("rocket"), 4);
  RunFrames(160);
  EXPECT_EQ(RootsNamed("rocket"), 0);
  EXPECT_EQ(RootsNamed("rocket_burst"), 0);
}

TEST_F(Launchers, TheTubesTurnTowardTheTargetForASalvoAndSettleBackAfterIt) {
  // A muzzle half a unit above the tubes' pivot, so that the line to the target differs from the tubes' axis.
  const Ref<MultiBarrelRocketWeapon> launcher =
      Make(R"({"extends": "weapons/rocket_launcher", "components": {"Rigidbody": {"kinematic": true},
                 "HitScanWeapon": {"_rocketSpeed": 20}}, "change": {"Muzzle": {"position": [0, 0.5, 0.7]}}})",
           {.Position = Vec3(0, 5, 0)})
          ->Get<MultiBarrelRocketWeapon>();
  // Target puts its box on the usual line of fire, so it is moved up to the height of the raised
  // muzzle.
  Target(10.7f, "", false)->Self().SetPosition(Vec3(10.7f, 5.5f, 0));
  const Ref<SceneObject> tubes = launcher->Self().Find("Model");
  const Quat start = tubes->LocalRotation();
  launcher->Shoot();
  // The angle between two rotations is twice the arc cosine of their dot product. The absolute
  // value is needed because a quaternion and its negative are the same rotation, and the minimum
  // keeps a rounding error above 1 from giving NaN.
  const float turned = glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(tubes->LocalRotation(), start)))));
  // Seen from the pivot, the point hit is 10.45 ahead and 0.5 up, so the tubes turn by about 2.7
  // degrees.
  EXPECT_NEAR(turned, glm::degrees(std::atan2(0.5f, 10.45f)), 0.3f);
  RunFrames(18);
  ASSERT_FALSE(launcher->RocketDealer()->IsAttacking()) << "the salvo has blasted";
  // 16 frames are 0.53 s, just over the half second allowed for settling back.
  RunFrames(16);
  EXPECT_NEAR(std::abs(glm::dot(tubes->LocalRotation(), start)), 1, 1e-5f) << "back within half a second";
}

TEST_F(Launchers, TwoSalvosInFlightEachBlastOnTheirOwn) {
  const Ref<MultiBarrelRocketWeapon> launcher = Rockets();
  const Ref<ShotTarget> wall = Target(10.7f);
  launcher->Shoot();
  RunFrames(6);
  // Fired 6 frames after the first, so the two salvos arrive in about frames 15 and 21. The checks
  // fall in frame 18, between the two, and in frame 24, after both.
  launcher->Shoot();
  EXPECT_EQ(launcher->HandledObjects().size(), 8u);
  RunFrames(12);
  EXPECT_EQ(wall->Records.size(), 1u);
  EXPECT_EQ(Played("rocket_blast"), 1) << "the first salvo ends without waiting for the second";
  // The first salvo's four rockets have been let go, while the second's four are still in flight.
  EXPECT_EQ(launcher->HandledObjects().size(), 4u);
  RunFrames(6);
  EXPECT_EQ(wall->Records.size(), 2u);
  EXPECT_EQ(Played("rocket_blast"), 2);
  EXPECT_TRUE(launcher->HandledObjects().empty());
}

TEST_F(Launchers, ABlastHurtsACharacterOnceAndAPropOncePerCollider) {
  const Ref<MultiBarrelRocketWeapon> launcher = Rockets();
  const Vec3 centre(6, kLine, 0);
  std::vector<Ref<ShotTarget>> parts;
  // Three boxes around the centre of the blast with one character id, so that the blast reaches
  // several parts of the same character.
  for (float x : {5.5f, 6.0f, 6.5f}) parts.push_back(Target(x, R"("_characterId": 7)"));
  // The ShotTarget sits on the parent and the three colliders on its children, so each collider
  // found by the blast leads to the same target.
  const Ref<SceneObject> crate = Make(R"({"components": {"Rigidbody": {"useGravity": false}, "ShotTarget": {}},
      "children": {"A": {"position": [0, 0, 0], "components": {"BoxCollider": {"size": 0.3}}},
                   "B": {"position": [0, 0.4, 0], "components": {"BoxCollider": {"size": 0.3}}},
                   "C": {"position": [0, -0.4, 0], "components": {"BoxCollider": {"size": 0.3}}}}})",
                                      {.Position = centre + Vec3(0, 0, 0.6f)});
  // Called directly, so the blast happens at a chosen point without a flight.
  launcher->RocketDealer()->DealDamage(centre);
  size_t characterRecords = 0;
  for (const Ref<ShotTarget>& part : parts) characterRecords += part->Records.size();
  // The records of the parts are added up because it doesn't matter which part takes the one
  // record.
  EXPECT_EQ(characterRecords, 1u);
  EXPECT_EQ(crate->Get<ShotTarget>()->Records.size(), 3u);

  launcher->RocketDealer()->DealDamage(Vec3(30, 30, 0));
  EXPECT_EQ(crate->Get<ShotTarget>()->Records.size(), 3u) << "an empty blast reaches nothing";
}

TEST_F(Launchers, ASwitchedOffLauncherLosesItsRocketsButStillBlastsAndADeletedOneDealsNothing) {
  const Ref<MultiBarrelRocketWeapon> off = Rockets();
  const Ref<ShotTarget> wall = Target(10.7f);
  off->Shoot();
  RunFrames(5);
  off->Self().SetActive(false);
  RunFrames(1);
  EXPECT_EQ(RootsNamed("rocket"), 0);
  // 21 frames after the shot, well past the arrival in about frame 15.
  RunFrames(15);
  EXPECT_EQ(wall->Records.size(), 1u) << "the probe flies on";

  const Ref<MultiBarrelRocketWeapon> gone = Rockets();
  gone->Shoot();
  RunFrames(5);
  gone->Self().Destroy();
  RunFrames(30);
  // Still the one record from the first launcher: the second was deleted in mid-flight, so its
  // blast dealt nothing, although 35 frames have passed since its shot.
  EXPECT_EQ(wall->Records.size(), 1u);
  EXPECT_EQ(RootsNamed("rocket"), 0);
  EXPECT_EQ(RootsNamed("rocket_burst"), 0) << "an unplayed burst effect goes with its flight";
}

TEST_F(Launchers, AGrenadeBurstsOnWhatItMeetsNamesItsLauncherAndGoesBackToThePool) {
  const Ref<GrandeLauncherWeapon> launcher = Grenades();
  const Ref<ShotTarget> wall = Target(3);
  launcher->Shoot();
  RunFrames(3);
  EXPECT_TRUE(wall->Records.empty()) << "the launcher's own collider, around the muzzle, sets nothing off";
  // The wall's face is at 2.75, and 15 frames after the shot the grenade must have reached it.
  RunFrames(12);
  ASSERT_EQ(wall->Records.size(), 1u);
  const DamageArgs& blast = wall->Records[0];
  EXPECT_EQ(blast.Sender, launcher);
  EXPECT_EQ(blast.HitType, HitType::Explosion);
  EXPECT_EQ(blast.CustomData, wall->Self().Get<Collider>());
  EXPECT_EQ(launcher->Pool()->OutCount(), 0);
  // One kept and none out means that the burst grenade was returned to the pool and not destroyed.
  EXPECT_EQ(launcher->Pool()->KeptCount(), 1);

  launcher->Self().SetActive(false);
  launcher->Self().SetActive(true);
  EXPECT_EQ(launcher->Pool()->KeptCount(), 0) << "a launcher switched on again has a fresh pool";
}

TEST_F(Launchers, AGrenadeHurtsACharacterOncePaintsOnceAndPushesBodiesAlongThePlane) {
  const Ref<SceneObject> scene = Make(R"({"components": {"ScopeRoot": {}}, "children": {"Paint": {"components":
      {"PaintLink": {"_decal": "paint/blood", "_wound": "paint/wound", "PaintData": "data/paint"}}}}})");
  RunFrames(1);
  Scope& scope = *ScopeOn(scene);
  // The settings object is a temporary that lives only until this statement ends.
  scope.Get<world::PaintLink>().Setup(OneSetting("settings/main_setting_high"));
  const auto painted = [&](Vec3 at) {
    const Ref<GrenadeBullet> grenade = LooseGrenade(at);
    // A loose grenade has no launcher to pass anything on to it, so the scope that holds the paint
    // link is applied to it by hand.
    scope.InjectTree(grenade->Self());
    return grenade;
  };
  // Later counts are compared with this one, so decals that were there before don't matter.
  const int none = SystemOf<Decals>().Count();
  const Ref<SceneObject> lone =
      Make(R"({"components": {"BoxCollider": {"size": 0.4}, "ShotTarget": {}}})", {.Position = Vec3(20, kLine, 0)});
  // The prop stands at x = 20, far from where the people come later, so the two blasts have
  // nothing in common.
  painted(Vec3(20.5f, kLine, 0))->Explode();
  EXPECT_EQ(lone->Get<ShotTarget>()->Records.size(), 1u);
  EXPECT_EQ(SystemOf<Decals>().Count(), none) << "a blast that reaches only props paints nothing";

  const Ref<ShotTarget> legs = Target(1.2f, R"("_characterId": 7)");
  const Ref<ShotTarget> head = Target(1.4f, R"("_characterId": 7)");
  const Ref<SceneObject> crate = Make(R"({"components": {"Rigidbody": {"mass": 10, "useGravity": false},
                                                        "BoxCollider": {"size": 0.4}}})",
                                      {.Position = Vec3(-0.8f, kLine + 0.6f, 0.5f)});
  painted(Vec3(0, kLine, 0))->Explode();
  // Two overlapping parts of character 7 share one record, whichever of them gets it.
  EXPECT_EQ(legs->Records.size() + head->Records.size(), 1u);
  // One decal for the blast, although two parts of the body were in reach.
  EXPECT_EQ(SystemOf<Decals>().Count(), none + 1);
  RunFrames(1);
  const Vec3 velocity = crate->Get<Rigidbody>()->Velocity();
  EXPECT_NEAR(velocity.z, 0, 1e-4f) << "pushes have no z";
  // The push of 200 on a mass of 10 gives a speed of 20 along the unit direction from the blast to
  // the crate. That direction loses its z afterwards and is not stretched back to length 1: its x
  // and y parts have length 0.89, so about 17.9 remains.
  EXPECT_NEAR(Length(velocity), 200 / 10 * Length(Normalized(Vec3(-0.8f, 0.6f, 0.5f)) * Vec3(1, 1, 0)), 0.5f);
  EXPECT_LT(velocity.x, 0);
  EXPECT_GT(velocity.y, 0);
}

TEST_F(Launchers, AGrenadeWhoseLauncherIsDeletedStillBurstsWithTheLaunchersValues) {
  const Ref<GrandeLauncherWeapon> launcher = Grenades();
  const Ref<BlastReader> wall =
      Make(R"({"components": {"BoxCollider": {"size": 0.5}, "BlastReader": {}}})", {.Position = Vec3(3, kLine, 0)})
          ->Get<BlastReader>();
  launcher->Shoot();
  RunFrames(2);
  // The grenade is two frames into its flight, so from here on it has to carry the explosion
  // values itself.
  launcher->Self().Destroy();
  RunFrames(20);
  ASSERT_EQ(wall->Read.size(), 1u);
  // The values had to be read during the blast, because the grenade that answers for them is
  // destroyed afterwards.
  ASSERT_TRUE(wall->Read[0]) << "the grenade answers for its launcher";
  EXPECT_EQ(*wall->Read[0], std::tuple(world::ExplosionType::Small, 200.0f, 200.0f));
  EXPECT_EQ(RootsNamed("launcher_grenade"), 0) << "with no pool to go back to, it is destroyed";
}

TEST_F(Launchers, EachNewGunDeletedInMidActionLeavesNothingBehindAndLogsNoError) {
  for (const char* path : {"weapons/rotary_gun", "weapons/plasma_gun_blue", "weapons/plasma_gun_red",
                           "weapons/laser_gun", "weapons/rocket_launcher", "weapons/grenade_launcher"}) {
    SCOPED_TRACE(path);
    const Ref<SceneObject> gun =
        Make(fmt::format(R"({{"extends": "{}", "components": {{"Rigidbody": {{"kinematic": true}}}}}})", path),
             {.Position = Vec3(0, 5, 0)});
    // Something for each gun to hit, so that bolts, beams and rockets have an end to their flight
    // as well as a start.
    const Ref<ShotTarget> target = Target(6);
    const Ref<RangeWeapon> weapon = gun->Get<RangeWeapon>();
    ASSERT_TRUE(weapon);
    weapon->Shoot();
    RunFrames(4);
    // When the gun is deleted, one shot is five frames old and another has just begun, so both
    // early and later stages of firing are cut off.
    weapon->Shoot();
    RunFrames(1);
    gun->Destroy();
    // The next gun stands in the same place, so its line of fire must be free again.
    target->Self().Destroy();
    // Over six seconds, more than the 160 frames that burst rockets and their effects are given
    // above.
    RunFrames(200);
    for (const char* left : {"rocket", "rocket_burst", "launcher_grenade", "tracer", "laser_beam", "plasma_bolt_blue",
                             "plasma_bolt_red"}) {
      EXPECT_EQ(RootsNamed(left), 0) << left;
    }
  }
}

}  // namespace
}  // namespace cast
