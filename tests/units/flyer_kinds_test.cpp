#include <gtest/gtest.h>

#include "engine/container/scope_root.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "support/world_test.h"
#include "units/flying/flight.h"
#include "units/flying/heli_speaker.h"
#include "units/ground/morvo_gubba.h"
#include "units/ground/zorbin_head.h"
#include "world/repository/factory.h"

namespace cast {
namespace {

using namespace engine;

// The shipped flyers in the sandbox's scope, over a floor and under an obstacle grid.
class FlyerKinds : public WorldTest {
 protected:
  FlyerKinds() {
    Template("app/project").Instantiate();
    Make(R"({"components": {"ScopeRoot": {"installers": [
               {"type": "GameInstaller", "_camera": "Camera", "_cameraTarget": "Target", "_gridBuilder": "Grid"},
               {"type": "GameScriptableInstaller", "_dragData": "data/sandbox_drag",
                "_cameraSettings": "data/sandbox_camera", "_factoryData": "data/catalogue/factory",
                "_vfxData": "data/effects", "_slowMoData": "data/slow_mo"}]}},
             "children": {"Target": {"position": [0, 2, 0], "components": {"CameraTarget": {}}},
                          "Camera": {"position": [0, 2, -12], "components": {"Camera": {"_offset": [0, 0, -12]}}},
                          "Grid": {"components": {"GridBuilder": {"_gridCount": [40, 10], "_gridSize": [40, 10],
                                                                  "_gridOffset": [-20, 0.05]}}}}})");
    Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [60, 1, 4]}}})",
         {.Position = Vec3(0, -0.5f, 0)});
    RunFrames(1);
    scope = ScopeRoot::Innermost();
  }

  template <class T>
  Ref<T> Spawn(const std::string& id, Vec3 at) {
    const Ref<T> unit = scope->Get<world::IMainFactory>().Create<world::AbstractObject>(id, at).As<T>();
    RunFrames(2);
    return unit;
  }

  Ref<Scope> scope;
};

TEST(FlightPathTest, APathEndsEmptyBeforeItsLastPointAndTheEasedSpeedNeverGoesBelowZero) {
  FlightPath path;
  path.Points = {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}};
  Vec3 dir(0);
  EXPECT_EQ(path.Follow({0, 0, 0}, 0.15f, dir), FlightPath::Leg::Flying);
  EXPECT_EQ(dir, Vec3(1, 0, 0));
  EXPECT_EQ(path.Follow({0.9f, 0, 0}, 0.15f, dir), FlightPath::Leg::Reached);
  // The last point is the target's own cell: it is never flown to, and the finished path is gone at once.
  EXPECT_EQ(path.Follow({0.9f, 0, 0}, 0.15f, dir), FlightPath::Leg::Done);
  EXPECT_TRUE(path.Empty());
  EXPECT_EQ(path.Point, 1);
  EXPECT_EQ(FlightPath::Ease(1, 0, 40, 1), 0) << "an idle flyer must not end up flying backwards";
  EXPECT_NEAR(FlightPath::Ease(0, 10, 0.25f, 0.1f), 0.25f, 1e-5f);

  ShotTimer timer;
  EXPECT_TRUE(timer.TryFire(2));
  EXPECT_FALSE(timer.TryFire(2));
  timer.Tick(2);
  EXPECT_TRUE(timer.TryFire(2));
}

TEST_F(FlyerKinds, AJetsBoxRingsOffBulletsItsHeadTakesThemAndItsPiecesGoWithIt) {
  const Ref<MorvoGubba> jet = Spawn<MorvoGubba>("ZORBIN_MORVO", {0, 2, 0});
  ASSERT_TRUE(jet);
  const Ref<Collider> box = jet->Self().Get<Collider>();
  world::DamageArgs onBox(30, nullptr, jet->Self().Position(), world::HitType::RayCast,
                          RaycastHit{.Collider = box, .Point = jet->Self().Position()});
  jet->GetDamage(onBox);
  EXPECT_EQ(jet->Health().CurrentHealth(), 100) << "the box is bullet-proof";
  EXPECT_EQ(jet->PiecesLeft(), 4u);

  const Ref<SceneObject> tail = jet->Self().Find("Box/Tail");
  const Ref<SceneObject> fin = jet->Self().Find("Box/FinNear");
  ASSERT_TRUE(tail && fin);
  jet->Head().ShowHead();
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
  const_cast<world::IHealth&>(copter->Health()).Died({});
  RunFrames(2);
  EXPECT_TRUE(copter->RotorLoose());
  EXPECT_FALSE(copter->BladesTurning());
  copter->Freeze(false);
  EXPECT_FALSE(copter->BladesTurning()) << "a dead copter's rotor stays still";

  copter->Self().Destroy();
  RunFrames(3);
  EXPECT_FALSE(copter);
  EXPECT_FALSE(rotor) << "the loose rotor does not outlive its copter";
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace cast
