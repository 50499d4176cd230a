/*
 * Builds a walkable mesh over a small walled yard, asks it for paths and lets agents walk them.
 * The colliders in the world are the mesh's input, so a case first places its extra objects, then
 * calls Build, and after that uses FindPath, NearestPoint or an agent's SetDestination. Expected
 * distances come from the yard's own measurements, with the walker's radius added where a wall is
 * near.
 */
#include "engine/content/fields.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/queries.h"
#include "support/world_test.h"

namespace engine {
namespace {

float Flat(Vec3 a, Vec3 b) { return Length(Vec2(a.x - b.x, a.z - b.z)); }

// A yard 20 across, split at x = 0 by a wall with a gap at its far end (z > 6), and a shut room of four walls
// around (6, 0, -6).
class Navigation : public WorldTest {
 protected:
  Navigation() {
    // One thick and centred half a unit down, so the ground's top is at y = 0, where the tests put
    // feet and goals.
    Box({0, -0.5f, 0}, {20, 1, 20});
    _wall = Box({0, 1, -2}, {0.4f, 2, 16});
    for (const auto& [position, size] : {std::pair{Vec3(6, 1, -4), Vec3(4, 2, 0.4f)},
                                         {{6, 1, -8}, {4, 2, 0.4f}},
                                         {{4, 1, -6}, {0.4f, 2, 4}},
                                         {{8, 1, -6}, {0.4f, 2, 4}}}) {
      Box(position, size);
    }
  }

  // The extra text lands inside the components object right after the BoxCollider, so it must
  // begin with a comma, as the Rigidbody case does.
  Ref<SceneObject> Box(Vec3 position, Vec3 size, std::string extra = "") {
    return Make(fmt::format(R"({{"components": {{"BoxCollider": {{"size": [{}, {}, {}]}} {}}}}})", size.x, size.y,
                            size.z, extra),
                {.Position = position});
  }
  NavMesh& Mesh() { return SystemOf<NavMesh>(); }
  Ref<NavAgent> Walker(Vec3 feet, float speed = 4) {
    const Ref<NavAgent> agent =
        Make(fmt::format(R"({{"components": {{"NavAgent": {{"speed": {}}}}}}})", speed), {.Position = feet})
            ->Get<NavAgent>();
    return agent;
  }
  // Whether a segment over the ground passes through the dividing wall.
  bool CrossesWall(Vec3 a, Vec3 b) const {
    // Ends on the same side of x = 0 cannot cross, which also keeps the divisor below from being
    // zero. Otherwise t is where the segment meets x = 0: from (-5, 0) to (5, 0) it is -5 / -10 =
    // 0.5, giving z = 0, which is under 6 and so in the wall.
    if ((a.x < 0) == (b.x < 0)) return false;
    const float t = a.x / (a.x - b.x);
    return a.z + (b.z - a.z) * t < 6;
  }

  void WalkRoundTheWall(float acceleration);

  Ref<SceneObject> _wall;
};

TEST_F(Navigation, APathGoesRoundAWallThroughItsGapAndEndsAtTheGoal) {
  ASSERT_TRUE(Mesh().Build());
  const NavPath path = Mesh().FindPath({-5, 0, 0}, {5, 0, 0});
  // Start, at least one bend and the goal; two corners would mean a straight line.
  ASSERT_GE(path.Corners.size(), 3u);
  EXPECT_FALSE(path.Partial);
  EXPECT_NEAR(Flat(path.End(), {5, 0, 0}), 0, 0.01f);
  EXPECT_NEAR(path.End().y, 0, 0.03f);
  for (size_t i = 1; i < path.Corners.size(); ++i) {
    EXPECT_FALSE(CrossesWall(path.Corners[i - 1], path.Corners[i])) << i;
  }
  // Round the wall's end it keeps about the walker's radius (0.4) from it.
  for (const Vec3& corner : path.Corners) {
    // The nearest point of the wall's end in plan: a corner at (0.6, 6.3) is measured from (0.2,
    // 6), a distance of 0.5.
    const Vec2 nearest(std::clamp(corner.x, -0.2f, 0.2f), std::min(corner.z, 6.0f));
    EXPECT_GT(Length(Vec2(corner.x, corner.z) - nearest), 0.35f) << corner.x << ", " << corner.z;
  }
  // No shorter than the way by the wall's end.
  EXPECT_GT(path.Length(), 2 * std::sqrt(5 * 5 + 6 * 6.0f));
}

TEST_F(Navigation, AGoalThatCannotBeReachedGivesAPartialPathToTheNearestPoint) {
  ASSERT_TRUE(Mesh().Build());
  struct Case {
    const char* Name;
    Vec3 Goal;
  };
  // Inside the shut room (whose own floor is a patch of mesh of its own), and inside the dividing wall's margin.
  for (const Case& c : {Case{"shut room", {6, 0, -6}}, Case{"wall margin", {0.3f, 0, -3}}}) {
    SCOPED_TRACE(c.Name);
    // The bound further down is summed for the room, whose walls stand 2 from its centre: 2 + 0.2
    // half thickness + 0.4 radius + 0.15 slack = 2.75.
    const NavPath path = Mesh().FindPath({5, 0, 4}, c.Goal);
    ASSERT_TRUE(path.Found());
    EXPECT_TRUE(path.Partial);
    // As near as the walker gets: outside the wall, a radius and a little from it.
    EXPECT_LT(Flat(path.End(), c.Goal), 2.0f + 0.2f + 0.4f + 0.15f);
  }
  EXPECT_FALSE(Mesh().FindPath({5, 0, 4}, {-5, 0, 4}).Partial);
}

TEST_F(Navigation, TriggersBodiesAndWalkersLeaveNoHoleInTheGround) {
  Box({-5, 1, 0}, {1, 2, 1}, R"(, "Rigidbody": {})");
  Make(R"({"components": {"BoxCollider": {"size": [1, 2, 1], "trigger": true}}})", {.Position = Vec3(-5, 1, -3)});
  Make(R"({"components": {"CharacterMover": {"radius": 0.5, "height": 2, "center": [0, 1, 0]}}})",
       {.Position = Vec3(-5, 0, -6)});
  Make(R"({"components": {"NavAgent": {}, "CapsuleCollider": {"radius": 0.5, "height": 2, "center": [0, 1, 0]}}})",
       {.Position = Vec3(-5, 0, -4.5f)});
  ASSERT_TRUE(Mesh().Build());
  // This line runs straight through all four objects, so one hole would bend the path and give it
  // more than two corners.
  const NavPath path = Mesh().FindPath({-5, 0, 3}, {-5, 0, -8});
  EXPECT_EQ(path.Corners.size(), 2u);
  EXPECT_FALSE(Mesh().Blocked({-5, 0, 3}, {-5, 0, -8}));
  // The dividing wall shows that Blocked does report real obstacles.
  EXPECT_TRUE(Mesh().Blocked({-5, 0, 0}, {5, 0, 0}));
}

TEST_F(Navigation, AnAreaFittedToALevelMeshesItsYardAndNothingBeyond) {
  // A level of two walls 4 apart, its own root, on the yard's wide floor.
  const Ref<SceneObject> level = Make(R"({"children": {
    "A": {"position": [-2, 1, 0], "components": {"BoxCollider": {"size": [0.4, 2, 4]}}},
    "B": {"position": [2, 1, 0], "components": {"BoxCollider": {"size": [0.4, 2, 4]}}}}})",
                                      {.Position = Vec3(-5, 0, 0)});
  NavMeshSettings settings;
  FitArea(settings, *level, 1);
  // Wall A is centred at -5 - 2 = -7, its outer face is at -7.2, and the margin of 1 gives -8.2;
  // in z the walls end at 2, giving 3.
  EXPECT_NEAR(settings.AreaMin.x, -8.2f, 1e-4f);
  EXPECT_NEAR(settings.AreaMax.z, 3, 1e-4f);
  ASSERT_TRUE(Mesh().Build(settings));
  EXPECT_TRUE(Mesh().NearestPoint({-5, 0, 0}, {0.1f, 1, 0.1f}));
  EXPECT_FALSE(Mesh().NearestPoint({5, 0, 0}, {0.5f, 1, 0.5f})) << "the yard's floor beyond the level";
}

TEST_F(Navigation, WithoutAMeshNothingIsFound) {
  EXPECT_FALSE(Mesh().IsBuilt());
  EXPECT_FALSE(Mesh().FindPath({-5, 0, 0}, {5, 0, 0}).Found());
  EXPECT_FALSE(Mesh().NearestPoint({0, 0, 0}));
  const Ref<NavAgent> agent = Walker({-5, 0, 0});
  EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
  EXPECT_EQ(agent->DesiredVelocity(), Vec3());
  RunFrames(5);
  EXPECT_EQ(agent->Self().Position(), Vec3(-5, 0, 0));
}

TEST_F(Navigation, AnAgentHeadsOffAtOnceAndWalksThereWithoutCrossingTheWall) {
  for (const float acceleration : {0.0f, 12.0f}) {
    SCOPED_TRACE(acceleration);
    WalkRoundTheWall(acceleration);
  }
}

// Being a method of its own, a failed ASSERT in here ends one round and the caller goes on with
// the next acceleration.
void Navigation::WalkRoundTheWall(float acceleration) {
  ASSERT_TRUE(Mesh().Build());
  const Ref<NavAgent> agent = Walker({-5, 0, 0});
  agent->SetAcceleration(acceleration);
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  // In the frame it is sent, it already heads for the first corner, toward the gap.
  const Vec3 heading = agent->DesiredVelocity();
  EXPECT_NEAR(Length(heading), 4, 1e-3f);
  EXPECT_GT(heading.z, 0);
  EXPECT_NEAR(agent->RemainingDistance(), agent->Path().Length(), 1e-3f);

  Vec3 last = agent->Self().Position();
  float previousRemaining = agent->RemainingDistance();
  // The frame limit ends the loop for an agent that never arrives, and the check of its final
  // position then fails.
  for (int frame = 0; frame < 300 && agent->RemainingDistance() > 0; ++frame) {
    RunFrames();
    const Vec3 at = agent->Self().Position();
    ASSERT_FALSE(CrossesWall(last, at)) << frame;
    EXPECT_NEAR(at.y, 0, 0.1f);
    EXPECT_LE(Flat(at, last), 4 * kFrame + 1e-3f);
    // Turning at once, it only ever gains ground; turning by its acceleration, it may swing wide of a corner.
    if (acceleration == 0) EXPECT_LE(agent->RemainingDistance(), previousRemaining + 1e-3f);
    previousRemaining = agent->RemainingDistance();
    last = at;
  }
  EXPECT_NEAR(Flat(agent->Self().Position(), {5, 0, 0}), 0, 0.01f);
  EXPECT_EQ(agent->DesiredVelocity(), Vec3());
}

TEST_F(Navigation, AStoppedAgentOrOneThatLeavesTheMovingToTheGameStandsStill) {
  ASSERT_TRUE(Mesh().Build());
  const Ref<NavAgent> stopped = Walker({-5, 0, 0});
  stopped->SetStopped(true);
  stopped->SetDestination({-5, 0, 5});
  const Ref<NavAgent> steered = Walker({-7, 0, 0});
  steered->SetMovesObject(false);
  steered->SetDestination({-7, 0, 5});
  RunFrames(10);
  EXPECT_EQ(stopped->Self().Position(), Vec3(-5, 0, 0));
  EXPECT_EQ(steered->Self().Position(), Vec3(-7, 0, 0));
  // Both still know where they would go.
  EXPECT_GT(stopped->DesiredVelocity().z, 0);
  EXPECT_GT(steered->DesiredVelocity().z, 0);
  // Releasing it is enough: the destination given while it was stopped still holds.
  stopped->SetStopped(false);
  RunFrames(10);
  EXPECT_GT(stopped->Self().Position().z, 1);
}

TEST_F(Navigation, AStoppingDistanceEndsTheWalkShortOfTheGoal) {
  ASSERT_TRUE(Mesh().Build());
  const Ref<NavAgent> agent = Walker({-5, 0, -5});
  agent->SetStoppingDistance(1);
  agent->SetDestination({-5, 0, 3});
  // Seven units at speed 4 take 1.75 seconds, so four seconds leave time to see that it stays at z
  // = 2.
  RunFor(4);
  EXPECT_NEAR(agent->Self().Position().z, 2, 0.05f);
  EXPECT_EQ(agent->DesiredVelocity(), Vec3());
}

TEST_F(Navigation, ARebuiltMeshGivesTheAgentsANewWay) {
  ASSERT_TRUE(Mesh().Build());
  const Ref<NavAgent> agent = Walker({-5, 0, 0});
  agent->SetDestination({5, 0, 0});
  ASSERT_GT(agent->Path().Corners.size(), 2u);
  const int version = Mesh().Version();
  _wall->Destroy();
  RunFrames();
  // The agent is not sent again after this, so a straight path of two corners must come from its
  // own planning on the new mesh.
  ASSERT_TRUE(Mesh().Build());
  EXPECT_GT(Mesh().Version(), version);
  RunFrames();
  EXPECT_EQ(agent->Path().Corners.size(), 2u);
  RunFor(3);
  EXPECT_NEAR(Flat(agent->Self().Position(), {5, 0, 0}), 0, 0.01f);
}

TEST_F(Navigation, ANegativeSpeedIsRefused) {
  const Ref<NavAgent> agent = Walker({0, 0, 0});
  EXPECT_THROW(agent->SetSpeed(-1), std::invalid_argument);
  // A speed in the data is refused as well, here with no particular exception type required.
  EXPECT_THROW(Make(R"({"components": {"NavAgent": {"speed": -1}}})"), std::exception);
}

}  // namespace
}  // namespace engine
