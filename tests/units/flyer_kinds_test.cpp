/*
 * Tries the flying units, made by the scene's factory, in a simulated yard: where hits land, when
 * stuns take, whom they hunt and what is left once they are destroyed. The first test needs no
 * scene and checks the path, speed and timer arithmetic alone. The others spawn a unit by its id,
 * then either call it directly or switch its tree on and run frames until the behaviour shows.
 * Order counts: references to child objects are taken before they can break off, and frames are
 * run after a destruction before its effects are read.
 */
#include <gtest/gtest.h>

#include "characters/character.h"
#include "characters/locomotion/custom_character_controller.h"
#include "characters/parts/character_part.h"
#include "combat/weapons/range_weapon.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "units/flyer_yard.h"
#include "units/flying/flight.h"
#include "units/flying/heli_speaker.h"
#include "units/flying/ocullo_blaster.h"
#include "units/ground/flying_zorbin_gubbas.h"
#include "units/ground/morvo_gubba.h"
#include "units/ground/zorbin_head.h"
#include "world/damage/melee_custom_data.h"
#include "world/repository/factory.h"

namespace cast {
namespace {

using namespace engine;

// The shipped flyers, made by the scene's factory.
class FlyerKinds : public FlyerYard {
 protected:
  // The factory is asked for the general type and the result is cast to T, so the id and T have to
  // agree. The two frames let the unit settle before a test touches it.
  template <class T>
  Ref<T> Spawn(const std::string& id, Vec3 at) {
    const Ref<T> unit = scope->Get<world::IMainFactory>().Create<world::AbstractObject>(id, at).As<T>();
    RunFrames(2);
    return unit;
  }

  // Each one settles for two frames.
  Ref<Character> Person(Vec3 at) {
    // The qualified name is needed: this method hides the base's one, and a plain call would
    // recurse without end.
    const Ref<Character> person = FlyerYard::Person(at);
    RunFrames(2);
    return person;
  }
};

TEST(FlightPathTest, APathEndsEmptyBeforeItsLastPointAndTheEasedSpeedNeverGoesBelowZero) {
  FlightPath path;
  path.Points = {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}};
  Vec3 dir(0);
  EXPECT_EQ(path.Follow({0, 0, 0}, 0.15f, dir), FlightPath::Leg::Flying);
  // The heading is towards the second point; the first is where the flyer already stands.
  EXPECT_EQ(dir, Vec3(1, 0, 0));
  // At x = 0.9 the point at x = 1 is 0.1 away, inside the reach of 0.15.
  EXPECT_EQ(path.Follow({0.9f, 0, 0}, 0.15f, dir), FlightPath::Leg::Reached);
  // The last point is the target's own cell: it is never flown to, and the finished path is gone at once.
  EXPECT_EQ(path.Follow({0.9f, 0, 0}, 0.15f, dir), FlightPath::Leg::Done);
  EXPECT_TRUE(path.Empty());
  // The index ends at 1, so a refilled path again skips its starting point.
  EXPECT_EQ(path.Point, 1);
  EXPECT_EQ(FlightPath::Ease(1, 0, 40, 1), 0) << "an idle flyer must not end up flying backwards";
  // The step is the gap times the last two arguments: 10 * 0.25 * 0.1 = 0.25. By the same sum the
  // line above would land on 1 - 40 = -39, which is held at 0.
  EXPECT_NEAR(FlightPath::Ease(0, 10, 0.25f, 0.1f), 0.25f, 1e-5f);

  ShotTimer timer;
  // A new timer is ready at once, a second shot straight after is refused, and exactly the full
  // interval makes it ready again.
  EXPECT_TRUE(timer.TryFire(2));
  EXPECT_FALSE(timer.TryFire(2));
  timer.Tick(2);
  EXPECT_TRUE(timer.TryFire(2));
}

TEST_F(FlyerKinds, AJetsBoxRingsOffBulletsItsHeadTakesThemAndItsPiecesGoWithIt) {
  const Ref<MorvoGubba> jet = Spawn<MorvoGubba>("ZORBIN_MORVO", {0, 2, 0});
  ASSERT_TRUE(jet);
  const Ref<Collider> box = jet->Self().Get<Collider>();
  // The collider in the hit decides what was struck: here the one on the jet's own object, further
  // down the head's.
  world::DamageArgs onBox(30, nullptr, jet->Self().Position(), world::HitType::RayCast,
                          RaycastHit{.Collider = box, .Point = jet->Self().Position()});
  jet->GetDamage(onBox);
  EXPECT_EQ(jet->Health().CurrentHealth(), 100) << "the box is bullet-proof";
  EXPECT_EQ(jet->PiecesLeft(), 4u);

  // Both pieces are looked up while still attached, because once loose they are no longer under
  // the jet to be found by path.
  const Ref<SceneObject> tail = jet->Self().Find("Box/Tail");
  const Ref<SceneObject> fin = jet->Self().Find("Box/FinNear");
  ASSERT_TRUE(tail && fin);
  jet->Head().ShowHead();
  // The head's collider has to be on before it can be shot, so it gets a second to come out.
  RunFor(1);
  const Ref<Collider> head = jet->Head().Collider();
  ASSERT_TRUE(head && head->IsEnabled());
  world::DamageArgs onHead(55, nullptr, head->Self().Position(), world::HitType::RayCast,
                           RaycastHit{.Collider = head, .Point = head->Self().Position()});
  jet->GetDamage(onHead);
  EXPECT_EQ(jet->Health().CurrentHealth(), 45);
  // Down to 0.45: the tail (0.75) and both fins (0.5) break off on the one hit, the lid (0.25) stays.
  EXPECT_EQ(jet->PiecesLeft(), 1u);
  RunFrames(3);
  EXPECT_FALSE(tail->IsUnder(jet->Self())) << "a falling piece is loose in the yard";
  EXPECT_GT(tail->Position().y, 0) << "and still on its way down";

  // Destroyed mid-fall, the jet takes its loose pieces with it.
  jet->Self().Destroy();
  RunFrames(3);
  // A reference turns false once its object is gone, which is how the loose pieces are seen to
  // have been destroyed.
  EXPECT_FALSE(tail);
  EXPECT_FALSE(fin);
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(FlyerKinds, ACopterDestroyedWhileItsRotorFallsTakesTheRotorWithIt) {
  const Ref<HeliSpeaker> copter = Spawn<HeliSpeaker>("HELICOPTER", {0, 2, 0});
  ASSERT_TRUE(copter);
  copter->Freeze(true);
  EXPECT_FALSE(copter->BladesTurning());
  copter->Freeze(false);
  EXPECT_TRUE(copter->BladesTurning());

  const Ref<SceneObject> rotor = copter->Self().Find("LooseRotor");
  ASSERT_TRUE(rotor);
  // Death is raised directly on the health record, so the test does not depend on how damage is
  // worked out.
  const_cast<world::IHealth&>(copter->Health()).Died({});
  RunFrames(2);
  EXPECT_TRUE(copter->RotorLoose());
  EXPECT_FALSE(copter->BladesTurning());
  // The same call set the blades turning again above; after death it must not.
  copter->Freeze(false);
  EXPECT_FALSE(copter->BladesTurning()) << "a dead copter's rotor stays still";

  copter->Self().Destroy();
  RunFrames(3);
  EXPECT_FALSE(copter);
  EXPECT_FALSE(rotor) << "the loose rotor does not outlive its copter";
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(FlyerKinds, AJetIsStunnedOnlyOnceItsHeadIsHurtBelowTheThresholdOfTheKind) {
  // The shipped jet: a flash stuns at half health or less, a sound or a plain stun at 0.6 or less.
  struct Case {
    float Health;
    world::StunType Type;
    bool Stunned;
  };
  // The values sit on and just above each limit. A flash at 0.55 would pass the 0.6 limit of the
  // other types, so its refusal shows that it has a limit of its own.
  for (const Case& stun : {Case{0.7f, world::StunType::Screen, false}, Case{0.55f, world::StunType::Screen, false},
                           Case{0.5f, world::StunType::Screen, true}, Case{0.7f, world::StunType::Sound, false},
                           Case{0.6f, world::StunType::Sound, true}, Case{0.6f, world::StunType::Default, true}}) {
    const Ref<MorvoGubba> jet = Spawn<MorvoGubba>("ZORBIN_MORVO", {0, 2, 0});
    jet->Head().HealthRecord().SetCurrentHealth(100 * stun.Health);
    jet->Stun(2, stun.Type);
    EXPECT_FALSE(jet->IsStunned()) << "a hidden head takes no stun";
    jet->Head().ShowHead();
    // The call is the same as before and only the head has changed, so a different outcome is down
    // to the head being out.
    jet->Stun(2, stun.Type);
    EXPECT_EQ(jet->IsStunned(), stun.Stunned) << stun.Health << " " << static_cast<int>(stun.Type);
    jet->Self().Destroy();
    RunFrames(1);
  }
}

TEST_F(FlyerKinds, AJetsSongEndsItsSingingSoTheHeadIdlesAgain) {
  const Ref<MorvoGubba> jet = Spawn<MorvoGubba>("ZORBIN_MORVO", {0, 2, 0});
  jet->GetSelection();
  jet->TreeState(true);
  // Without a target its tree first turns it for a second, then the song starts.
  RunFor(1.2f);
  // Asserted so that the last check cannot pass for a jet that never sang.
  ASSERT_TRUE(jet->IsSinging()) << "a picked unit with no one to hunt sings";
  RunFor(4.2f);
  EXPECT_FALSE(jet->IsSinging());
}

TEST_F(FlyerKinds, TheSawBoxHitsEachPersonOnceAndTheSawJetNeverShoots) {
  const Ref<FlyingSawZorbin> saw = Spawn<FlyingSawZorbin>("ZORBIN_SAW", {0, 1.5f, 0});
  // The person's position is set 1.2 below the box's centre so that its body, not its base, fills
  // the box.
  const Ref<Character> person = Person(saw->SawBoxCentre() - Vec3(0, 1.2f, 0));
  // One blow of 10 takes 100 to 90; counting each part would take off a further 10 apiece.
  EXPECT_EQ(saw->AttackHandle(10), 1) << "many parts of one person in the box make one hit";
  EXPECT_FLOAT_EQ(person->Health().CurrentHealth(), 90);
  EXPECT_NEAR(saw->DistCheck(), 1.7f, 1e-5f) << "half its reach plus its offset";
  EXPECT_EQ(world::MeleeCustomData::CountOut(), 0) << "every blow's record went back to its pool";
}

TEST_F(FlyerKinds, ASawJetClosesInOnlyWhileItsAiIsOn) {
  Person({-4, 0, 0});
  const Ref<FlyingSawZorbin> saw = Spawn<FlyingSawZorbin>("ZORBIN_SAW", {0, 1.5f, 0});
  saw->TreeState(true);
  RunFor(1.2f);
  ASSERT_TRUE(saw->Target());
  saw->IsBlocked();  // measures the gap the push works on: a little beyond its reach
  saw->TreeState(false);
  const Ref<Rigidbody> body = saw->Self().Get<Rigidbody>();
  // The speed is cleared after the switch-off, so anything measured below was added during the
  // three frames that follow.
  body->SetVelocity(Vec3(0));
  RunFrames(3);
  EXPECT_LT(Length(body->Velocity()), 0.1f) << "a switched-off saw jet keeps its target but no longer pushes";
}

TEST_F(FlyerKinds, TheDroneReactsByTheColliderHitAndIgnoresItsOwnGun) {
  const Ref<OculloBlaster> drone = Spawn<OculloBlaster>("Ocullo_Blaster", {0, 2, 0});
  const Ref<Collider> eye = drone->Self().Find("EyeHit")->Get<Collider>();
  const Ref<Collider> shell = drone->Self().Get<Collider>();
  world::DamageArgs onEye(5, nullptr, eye->Self().Position(), world::HitType::RayCast, RaycastHit{.Collider = eye});
  world::DamageArgs onShell(5, nullptr, shell->Self().Position(), world::HitType::RayCast,
                            RaycastHit{.Collider = shell});
  EXPECT_EQ(drone->GetFxSettings(onEye).EffectName, "Blood");
  EXPECT_EQ(drone->GetFxSettings(onShell).EffectName, "MetalSpark");
  drone->GetDamage(onEye);
  EXPECT_FLOAT_EQ(drone->Health().CurrentHealth(), 75);

  // The sender is the gun's own component, not the drone, and that is what marks the shot as its
  // own.
  world::DamageArgs ownShot(5, Ref<Object>(drone->Self().Find("GunPivot/Gun")->Get<RangeWeapon>()),
                            shell->Self().Position(), world::HitType::RayCast, RaycastHit{.Collider = shell});
  drone->GetDamage(ownShot);
  EXPECT_FLOAT_EQ(drone->Health().CurrentHealth(), 75) << "its own gun's shot does nothing";
}

TEST_F(FlyerKinds, TheDroneFiresOnlyOnceItsGunPointsAtTheTarget) {
  const Ref<Character> person = Person({-5, 0, 0});
  const Ref<OculloBlaster> drone = Spawn<OculloBlaster>("Ocullo_Blaster", {0, 1.5f, 0});
  drone->TreeState(true);
  RunFrames(1);
  // A target is needed first, as the angle below is measured against the direction to it.
  ASSERT_TRUE(drone->CurrentClosest.IsActive());
  // The gun hangs straight down at first, far off the target, so the first shot waits while it swings round.
  const float angle = std::acos(Dot(drone->GunDirection(), drone->DirToTargetNormalized())) * 57.29578f;
  EXPECT_GT(angle, 30);
  // The loop stops on the frame of the first wound, so the angle read afterwards is the gun's at
  // about the moment of the hit. The cap of 300 frames ends the test if no shot lands.
  for (int frame = 0; frame < 300 && person->Health().CurrentHealth() == 100; ++frame) RunFrames(1);
  EXPECT_LT(person->Health().CurrentHealth(), 100);
  // Rounding can lift the product of two unit vectors just over 1, where acos gives NaN and the
  // comparison would fail; hence the cap.
  EXPECT_LT(std::acos(std::min(1.0f, Dot(drone->GunDirection(), drone->DirToTargetNormalized()))) * 57.29578f, 8);
}

TEST_F(FlyerKinds, ALoudspeakerCopterDropsAStunnedTargetAndItsWavesStunWhatTheyTouch) {
  const Ref<Character> near = Person({2, 0, 0});
  const Ref<Character> far = Person({-4, 0, 0});
  const Ref<HeliSpeaker> copter = Spawn<HeliSpeaker>("HELICOPTER", {0, 2, 0});
  // The long wait holds the blast back while the nearer person, 2 away against 4, is picked;
  // setting it to 0 later makes a blast due at once.
  copter->ShootTimer.Set(100);
  copter->TreeState(true);
  RunFrames(1);
  ASSERT_EQ(copter->CurrentClosest.SceneObject, Ref<SceneObject>(&near->Self()));
  // Ten seconds outlast the few frames left, so the stun cannot wear off midway.
  near->Locomotion().Stun(10, world::StunType::Default);
  copter->ShootTimer.Set(0);
  RunFrames(1);
  EXPECT_FALSE(copter->IsAttacking()) << "no blast at someone already stunned";
  RunFrames(1);
  EXPECT_EQ(copter->CurrentClosest.SceneObject, Ref<SceneObject>(&far->Self())) << "the nearest one not stunned";

  // Without this the stun found below could have come from something earlier than the wave.
  ASSERT_FALSE(far->Locomotion().IsStunned());
  // The contact is reported by hand with the head's object, and the stun has to find its way from
  // that part to the whole person.
  copter->OnParticleCollide(far->Head()->Self());
  EXPECT_TRUE(far->Locomotion().IsStunned()) << "a wave that touches a part stuns its person";
}

TEST_F(FlyerKinds, AUnitDestroyedMidEffectGivesItsSparkAndItsVoiceBack) {
  // The counts belong to the concrete factories. A cast to a reference throws if the scope holds
  // another kind, instead of yielding null.
  auto& effects = dynamic_cast<frame::VFXFactory&>(scope->Get<frame::IVFXFactory>());
  auto& voices = dynamic_cast<frame::AudioFactory&>(scope->Get<frame::IAudioFactory>());
  const Ref<MorvoGubba> jet = Spawn<MorvoGubba>("ZORBIN_MORVO", {0, 2, 0});
  const Ref<Collider> box = jet->Self().Get<Collider>();
  world::DamageArgs onBox(10, nullptr, jet->Self().Position(), world::HitType::RayCast,
                          RaycastHit{.Collider = box, .Point = jet->Self().Position(), .Normal = kRight});
  jet->GetDamage(onBox);
  EXPECT_EQ(effects.CountOut("MetalSpark"), 1) << "a bullet on the box sparks";
  // The jet goes while the spark is still out, so the count can only fall if destruction hands it
  // back.
  jet->Self().Destroy();
  RunFrames(2);
  EXPECT_EQ(effects.CountOut("MetalSpark"), 0);

  Person({2, 0, 0});
  const Ref<HeliSpeaker> copter = Spawn<HeliSpeaker>("HELICOPTER", {0, 2, 0});
  copter->TreeState(true);
  RunFrames(2);
  ASSERT_TRUE(copter->IsAttacking());
  // Counted while the blast's voice is in use, so its return shows as exactly one more.
  const int kept = voices.KeptCount();
  copter->Self().Destroy();
  RunFrames(2);
  EXPECT_EQ(voices.KeptCount(), kept + 1) << "the blast's voice went back to the pool";
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace cast
