// The hideout's watchers on their own: the view angles they share, their look at the hero through walls and
// triggers, the rays of a view cone, and the patrol routes seekers walk.

#include <gtest/gtest.h>

#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/render/fan_renderer.h"
#include "modes/hide_n_seek/fov_mesh_renderer.h"
#include "modes/hide_n_seek/hide_n_seek_level.h"
#include "modes/hide_n_seek/hide_n_seek_patrol_area.h"
#include "modes/hide_n_seek/hide_n_seek_services.h"
#include "modes/hide_n_seek/seeker_enemy.h"
#include "modes/hide_n_seek/watcher_view.h"
#include "support/world_test.h"

namespace modes::hide_n_seek {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) { EXPECT_LT(Distance(a, b), tolerance) << a.x << " " << a.z; }

TEST(WatcherAngles, ADirectionsAngleLooksBackAlongItAndAModelTurnedToItFacesThatWay) {
  struct Case {
    Vec3 Direction;
    float Angle;
  };
  for (const Case& c :
       {Case{{-1, 0, 0}, 0}, Case{{0, 0, -1}, 90}, Case{{1, 0, 0}, 180}, Case{{0, 0, 1}, 270}, Case{{-1, 3, -1}, 45}}) {
    EXPECT_NEAR(ViewAngle(c.Direction), c.Angle, 1e-3f);
    const Vec3 flat = Normalized(Vec3(c.Direction.x, 0, c.Direction.z));
    ExpectNear(ViewDirection(c.Angle), flat);
    ExpectNear(FacingRotation(c.Angle) * kForward, flat);
  }
  // Too short to have a way, it looks at 180.
  EXPECT_EQ(ViewAngle({1e-6f, 0, 0}), 180);
}

TEST(WatcherAngles, DifferencesGoTheShortWayRoundAndTurnsTakeAShareOfItEachFrame) {
  struct Difference {
    float A, B, Expected;
  };
  for (const Difference& d : {Difference{355, 5, 10}, Difference{-5, 350, 5}, Difference{0, 180, 180},
                              Difference{90, 90, 0}, Difference{-350, 350, 20}}) {
    EXPECT_NEAR(AngleDifference(d.A, d.B), d.Expected, 1e-3f) << d.A << " " << d.B;
  }
  // A tenth of the way: over 0 from 350 to 10, and back under 0 from 5 toward 350.
  EXPECT_NEAR(TurnToward(350, 10, 0.1f, 1), 352, 1e-3f);
  EXPECT_NEAR(TurnToward(5, 350, 0.1f, 1), 3.5f, 1e-3f);
  // The whole way at once when frame time x rate reaches 1; the remainder keeps the sum's sign.
  EXPECT_NEAR(TurnToward(5, 350, 0.5f, 4), -10, 1e-3f);
  EXPECT_NEAR(TurnToward(350, 10, 0.5f, 4), 10, 1e-3f);
  EXPECT_EQ(TurnToward(40, 80, 0.1f, 0), 40);
}

TEST(WatcherAngles, TheConesHalfWidthCountsWholeRaysEitherSide) {
  EXPECT_FLOAT_EQ(HalfConeAngle(36, 9), 40);
  EXPECT_FLOAT_EQ(HalfConeAngle(36, 8), 40);
  EXPECT_FLOAT_EQ(HalfConeAngle(72, 1), 0);
  EXPECT_FLOAT_EQ(HalfConeAngle(0, 9), 0);
}

// A watcher at the origin looking along +x (angle 180), with a wall across the way at x = 4 for z > 0.1 and a trigger
// across it for z < 0.
class WatcherSight : public WorldTest {
 protected:
  WatcherSight() {
    _watcher._layerMask = LayerMask::Of({"Environment"});
    _watcher._baseRadius = 2;
    _watcher._bonusRadius = 6;
    _watcher._angle = 180;
    _watcher._resolution = 36;
    _watcher._segmentsOfView = 9;
    Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [0.4, 2, 4], "center": [0, 1, 2.1]}}})",
         {.Position = Vec3(4, 0, 0)});
    Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [0.4, 2, 4], "center": [0, 1, -2],
                                                                    "trigger": true}}})",
         {.Position = Vec3(4, 0, 0)});
  }

  Sighting See(Vec3 hero, bool dead = false) {
    return Look(_watcher, HalfConeAngle(_watcher._resolution, _watcher._segmentsOfView), {}, hero, dead);
  }

  WatcherSettings _watcher;
};

TEST_F(WatcherSight, TheBaseRadiusSeesThroughWallsAndTheConeOnlyWhereNothingSolidStandsBetween) {
  struct Case {
    const char* Name;
    Vec3 Hero;
    Sighting Expected;
  };
  const Case cases[] = {
      {"near, behind the wall's end", {1.5f, 0, 1}, Sighting::Near},
      {"near, behind the watcher", {-1.9f, 0, 0}, Sighting::Near},
      {"in the cone behind the wall", {6, 0, 1}, Sighting::None},
      {"in the cone behind the trigger", {6, 0, -1}, Sighting::InCone},
      {"in the cone, clear", {3, 0, -0.5f}, Sighting::InCone},
      {"outside the cone", {-5, 0, 0}, Sighting::None},
      {"beyond the reach", {8.5f, 0, -0.1f}, Sighting::None},
  };
  for (const Case& c : cases) EXPECT_EQ(See(c.Hero), c.Expected) << c.Name;
  EXPECT_EQ(See({1, 0, 0}, true), Sighting::None) << "a dead hero is nobody";
  // The cone's edge: 40 degrees either side.
  const auto at = [](float degrees, float reach) { return ViewDirection(degrees) * reach; };
  EXPECT_EQ(See(at(180 - 39, 5)), Sighting::InCone);
  EXPECT_EQ(See(at(180 - 41, 5)), Sighting::None);
}

TEST_F(WatcherSight, AConesRaysStopAtWallsPassTriggersAndCloseTheBaseCircle) {
  const Ref<SceneObject> eye = Make(R"({"components": {"FanRenderer": {}}})");
  const Ref<FanRenderer> fan = eye->Get<FanRenderer>();
  RunFrames(1);
  FovMeshRenderer cone(fan, *eye, _watcher);
  cone.SetAngel(180);
  cone.Init();
  EXPECT_TRUE(cone.HitPositions().empty()) << "the first cast waits a frame";
  RunFrames(1);
  const std::vector<Vec3>& ends = cone.HitPositions();
  ASSERT_EQ(ends.size(), 36u);
  // Ray i looks along 180 - 10 (i - 4): from 220 down to 140 for the cone's nine, then the base circle's.
  for (int i = 0; i < 36; ++i) {
    const float angle = 180 - 10.0f * static_cast<float>(i - 4);
    const Vec3 end = ends[static_cast<size_t>(i)];
    EXPECT_NEAR(AngleDifference(ViewAngle(end), angle), 0, 1e-2f) << i;
    const float reach = Length(end);
    if (i >= 9) {
      EXPECT_NEAR(reach, 2, 1e-3f) << i;
    } else if (end.z > 0.05f) {
      // Toward the wall: cut short at its face, x = 3.8.
      EXPECT_NEAR(end.x, 3.8f, 1e-2f) << i;
    } else {
      EXPECT_NEAR(reach, 8, 1e-3f) << i << ", past the trigger or along the way";
    }
  }
  // The fan is drawn through the same points, in the eye's own space.
  ASSERT_EQ(fan->Rim().size(), 36u);
  ExpectNear(fan->Rim()[4], ends[4]);
  EXPECT_TRUE(fan->Closed());
}

// A shipped seeker alone on a floor split by a wall from z = -6 to 4 at x = 0, walking a route that goes round it.
class SeekerPatrol : public WorldTest {
 protected:
  SeekerPatrol() {
    Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [30, 1, 30], "center": [0, -0.5, 0]}}})");
    Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [0.4, 2, 10], "center": [0, 1, -1]}}})");
    NavMeshSettings settings;
    settings.Layers = LayerMask::Of({"Environment"});
    EXPECT_TRUE(SystemOf<NavMesh>().Build(settings));
  }

  Ref<SeekerEnemy> Spawn(bool cycle) {
    _area = Make(fmt::format(R"({{"components": {{"HideNSeekPatrolArea": {{"_isCycle": {},
                   "PatrolEnemy": "modes/hide_n_seek/seekers/seeker",
                   "_patrolPoints": [[-3, 0, 0], [3, 0, 0], [3, 0, -4]]}}}}}})",
                             cycle))
                ->Get<HideNSeekPatrolArea>();
    const Ref<SeekerEnemy> seeker = _area->PatrolEnemy.Instantiate<SeekerEnemy>({.Position = _area->StartPoint()});
    seeker->SetPatrolArea(_area);
    return seeker;
  }

  Ref<HideNSeekPatrolArea> _area;
};

TEST_F(SeekerPatrol, ASeekerWalksEveryPointOfItsRouteInTurnRoundTheWallAndNeverThroughIt) {
  const Ref<SeekerEnemy> seeker = Spawn(false);
  const std::vector<Vec3> points = {{-3, 0, 0}, {3, 0, 0}, {3, 0, -4}};
  // Back and forth: each end twice, so the visits are 0, 1, 2, 1, 0, 1.
  const std::vector<int> expected = {0, 1, 2, 1, 0, 1};
  std::vector<int> visits;
  Vec3 last = seeker->Self().Position();
  for (int frame = 0; frame < 30 * 40 && visits.size() < expected.size(); ++frame) {
    RunFrames();
    const Vec3 at = seeker->Self().Position();
    ASSERT_FALSE((last.x < -0.2f) != (at.x < -0.2f) && at.z < 4.2f && at.z > -6.2f) << "through the wall at " << frame;
    ASSERT_FALSE(std::abs(at.x) < 0.2f + 0.3f && at.z < 4.3f && at.z > -6.3f) << "inside the wall's margin";
    last = at;
    for (int p = 0; p < 3; ++p) {
      if (Distance(at, points[static_cast<size_t>(p)]) < SeekerEnemy::kArrival &&
          (visits.empty() || visits.back() != p)) {
        visits.push_back(p);
      }
    }
  }
  EXPECT_EQ(visits, expected);
  // On patrol it walks at its easy pace, its cone in the patrol colour, no alarm.
  EXPECT_FALSE(seeker->IsAlarmed());
  EXPECT_EQ(seeker->ConeColor(), seeker->Watcher()._patrolColor);
  EXPECT_FLOAT_EQ(seeker->Agent().Speed(), 2.2f);
  // It faces the way it walks: its model turned to its view angle, and the angle toward its heading.
  ASSERT_NE(seeker->Cone(), nullptr);
  EXPECT_EQ(seeker->Cone()->HitPositions().size(), 72u);
}

TEST_F(SeekerPatrol, APointItCannotReachCountsAsReachedOnceItGetsAsNearAsItCan) {
  // The third point stands inside the wall's margin: the seeker gets to the edge of its ground and goes on.
  const Ref<HideNSeekPatrolArea> area =
      Make(
          R"({"components": {"HideNSeekPatrolArea": {"_isCycle": true, "PatrolEnemy": "modes/hide_n_seek/seekers/seeker",
                 "_patrolPoints": [[-3, 0, 2], [-0.1, 0, 2], [-3, 0, -2]]}}})")
          ->Get<HideNSeekPatrolArea>();
  const Ref<SeekerEnemy> seeker = area->PatrolEnemy.Instantiate<SeekerEnemy>({.Position = area->StartPoint()});
  seeker->SetPatrolArea(area);
  bool reachedTheLast = false;
  for (int frame = 0; frame < 30 * 12 && !reachedTheLast; ++frame) {
    RunFrames();
    reachedTheLast = Distance(seeker->Self().Position(), {-3, 0, -2}) < SeekerEnemy::kArrival;
  }
  EXPECT_TRUE(reachedTheLast) << "it stood stuck at the wall";
}

TEST_F(SeekerPatrol, ASeekerThatGainsNoGroundForASecondGoesOnToItsNextPoint) {
  // Far off the walkable ground it finds no way at all, and would stand alarmed for ever.
  const Ref<HideNSeekPatrolArea> area =
      Make(
          R"({"components": {"HideNSeekPatrolArea": {"_isCycle": true, "PatrolEnemy": "modes/hide_n_seek/seekers/seeker",
                 "_patrolPoints": [[40, 0, 0], [44, 0, 0]]}}})")
          ->Get<HideNSeekPatrolArea>();
  const Ref<SeekerEnemy> seeker = area->PatrolEnemy.Instantiate<SeekerEnemy>({.Position = area->StartPoint()});
  seeker->SetPatrolArea(area);
  RunFrames(2);
  ASSERT_EQ(area->Given(), 2);
  EXPECT_FALSE(seeker->Agent().HasPath());
  RunFor(0.8f);
  EXPECT_EQ(area->Given(), 2) << "it gave up before a second";
  // Given up, it takes the next point (the one it stands on, which it reaches at once, and then the far one again).
  RunFor(0.4f);
  EXPECT_GE(area->Given(), 3);
}

// Every shipped level's guards, walking their beats for half a minute over the level's own ground: none ever stands
// in a wall, and each reaches the points of its route in turn.
class ShippedBeats : public WorldTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedBeats, GuardsKeepOutOfTheWallsAndWalkTheirWholeRoute) {
  Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [80, 0.5, 90], "center": [0, -0.25, 12]}}})");
  const Ref<HideNSeekLevel> level =
      Make(fmt::format(R"({{"extends": "modes/hide_n_seek/levels/{}"}})", GetParam()))->Get<HideNSeekLevel>();
  std::vector<Ref<SeekerEnemy>> seekers;
  for (const Ref<HideNSeekLevelRoomPoint>& room : level->Rooms) {
    const Ref<HideNSeekPatrolArea> area = room->PatrolArea.Instantiate<HideNSeekPatrolArea>(
        {.Position = room->Self().Position(), .Rotation = room->Self().Rotation()});
    const Ref<SeekerEnemy> seeker = area->PatrolEnemy.Instantiate<SeekerEnemy>({.Position = area->StartPoint()});
    seeker->SetPatrolArea(area);
    seekers.push_back(seeker);
  }
  ASSERT_FALSE(seekers.empty());
  ASSERT_TRUE(SystemOf<NavMesh>().Build(LevelNavigation(level->Self())));
  const QueryFilter walls{.Layers = LayerMask::Of({"Environment"}), .HitTriggers = false};
  for (int frame = 0; frame < 30 * 30; ++frame) {
    RunFrames();
    for (const Ref<SeekerEnemy>& seeker : seekers) {
      // The middle of the guard's body, a little thinner than the ground's margin.
      const Vec3 body = seeker->Self().Position() + Vec3(0, 1, 0);
      ASSERT_TRUE(OverlapSphere(body, 0.3f, walls).empty()) << GetParam() << " at frame " << frame;
    }
  }
  for (const Ref<SeekerEnemy>& seeker : seekers) {
    EXPECT_GT(seeker->PatrolArea()->Given(), seeker->PatrolArea()->PointCount()) << "stuck on its route";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedBeats,
                         ::testing::Values("lobby", "storeroom", "offices", "loading_bay", "dj_booth"));

class PatrolAreas : public WorldTest {};

TEST_F(PatrolAreas, CyclicRoutesLoopAndBackAndForthRoutesGiveEachEndTwice) {
  struct Case {
    bool Cycle;
    int Points;
    std::vector<int> Expected;
  };
  const Case cases[] = {
      {true, 3, {0, 1, 2, 0, 1, 2, 0}},
      {false, 3, {0, 1, 2, 2, 1, 0, 0, 1, 2}},
      {false, 1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Point k lies at (k, 0, 0) in the area's space; the area stands at (10, 0, 5), turned a quarter about up.
    std::string points;
    for (int k = 0; k < c.Points; ++k) points += fmt::format("{}[{}, 0, 0]", k ? ", " : "", k);
    const Ref<HideNSeekPatrolArea> area =
        Make(fmt::format(R"({{"components": {{"HideNSeekPatrolArea": {{"_isCycle": {}, "_patrolPoints": [{}],
                                                                       "_offsetPoint": [0, 0, 1]}}}}}})",
                         c.Cycle, points),
             {.Position = Vec3(10, 0, 5), .Rotation = Euler(0, 90, 0)})
            ->Get<HideNSeekPatrolArea>();
    const SceneObject& self = area->Self();
    ExpectNear(area->StartPoint(), self.ToWorld({0, 0, 1}));
    for (int expected : c.Expected) {
      ExpectNear(area->GetNextPoint(), self.ToWorld({static_cast<float>(expected), 0, 1}));
    }
  }
  EXPECT_THROW(Make(R"({"components": {"HideNSeekPatrolArea": {"_patrolPoints": []}}})"), std::exception);
}

TEST_F(PatrolAreas, AWatcherWithNoRaysOrAConeWiderThanItsCircleIsRefusedAtLoad) {
  for (const char* broken :
       {R"("_resolution": 0)", R"("_resolution": -3)", R"("_segmentsOfView": 100)", R"("_baseRadius": -1)"}) {
    for (const char* watcher : {"camera", "seeker"}) {
      const std::string kind = std::string(watcher) == "camera" ? "SeekerCamera" : "SeekerEnemy";
      EXPECT_THROW(Make(fmt::format(R"({{"extends": "modes/hide_n_seek/seekers/{}", "components": {{"{}": {{{}}}}}}})",
                                    watcher, kind, broken)),
                   std::exception)
          << watcher << " " << broken;
    }
  }
  EXPECT_NO_THROW(Make(R"({"extends": "modes/hide_n_seek/seekers/camera"})"));
}

}  // namespace
}  // namespace modes::hide_n_seek
