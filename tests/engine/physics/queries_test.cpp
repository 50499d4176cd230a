/*
 * Asks rays, swept shapes, overlaps and closest points about a fixed row of boxes and compares the
 * answers with distances worked out by hand. Nothing is stepped here: the fixture builds the row
 * and the queries run straight away. The boxes are 1 wide and 2 apart at a height of 5, so their
 * near faces are at x = 1.5, 3.5, 5.5 and 7.5, and the floor is out of reach.
 */
#include "physics_test.h"

namespace engine {
namespace {

// A row of unit boxes along x at 2, 4, 6 and 8, the one at 6 a trigger on the Weapon layer.
class Queries : public PhysicsTest {
 protected:
  Queries() {
    for (int i = 1; i <= 4; ++i) {
      const bool odd = i == 3;
      row.push_back(Make(fmt::format(R"({{"layer": "{}", "components": {{"BoxCollider": {{"trigger": {}}}}}}})",
                                     odd ? "Weapon" : "Default", odd),
                         {.Position = Vec3(2 * i, 5, 0)}));
    }
  }
  // Ordered by x, so an index is also the box's place along a ray toward +x; row[2] is the
  // trigger.
  std::vector<Ref<SceneObject>> row;
};

TEST_F(Queries, RaysReportNearToFarWithMaskTriggersAndCap) {
  const Ray ray{{0, 5, 0}, {1, 0, 0}};
  const std::vector<RaycastHit> all = RaycastAll(ray);
  ASSERT_EQ(all.size(), 4u);
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].Collider, row[i]->Get<Collider>());
    EXPECT_NEAR(all[i].Distance, 1.5f + 2 * i, 1e-3f);
    EXPECT_NEAR(all[i].Normal.x, -1, 1e-3f);
  }
  EXPECT_NEAR(all[0].Point.x, 1.5f, 1e-3f);
  EXPECT_FALSE(all[0].Body);

  struct Case {
    QueryFilter Filter;
    // Indexes into `row`, near to far.
    std::vector<int> Expected;
  };
  // In turn: no triggers, the trigger's layer alone, a cap that must keep the two nearest, and an
  // empty mask that hits nothing.
  for (const Case& c : {Case{{.HitTriggers = false}, {0, 1, 3}}, Case{{.Layers = LayerMask::Of({"Weapon"})}, {2}},
                        Case{{.MaxHits = 2}, {0, 1}}, Case{{.Layers = {}}, {}}}) {
    const std::vector<RaycastHit> hits = RaycastAll(ray, kInfinity, c.Filter);
    ASSERT_EQ(hits.size(), c.Expected.size());
    for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].Collider, row[c.Expected[i]]->Get<Collider>());
  }
  // The first face is at 1.5, just out of reach.
  EXPECT_FALSE(Raycast(ray, 1.4f));
  EXPECT_EQ(Raycast({{2, 5, 0}, {1, 0, 0}})->Collider, row[1]->Get<Collider>()) << "a ray ignores what it starts in";
}

TEST_F(Queries, SweptShapesStartingInsideGiveDistanceZeroAndPointZero) {
  const Ray ray{{2, 5, 0}, {1, 0, 0}};
  for (const std::vector<RaycastHit>& hits : {SphereCastAll(ray, 0.2f), BoxCastAll(ray, Vec3(0.1f), AngleAxis(30, kUp)),
                                              CapsuleCastAll({2, 4.8f, 0}, {2, 5.2f, 0}, 0.1f, {1, 0, 0})}) {
    // Unlike a ray, a sweep does report the box it starts in, so all four are hit.
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].Collider, row[0]->Get<Collider>());
    EXPECT_EQ(hits[0].Distance, 0);
    EXPECT_EQ(hits[0].Point, Vec3());
    EXPECT_EQ(hits[1].Collider, row[1]->Get<Collider>());
    EXPECT_NEAR(hits[1].Distance, 1.5f - 0.1f * (hits.size() == 4 ? 1 : 1), 0.12f);
  }
  const std::optional<RaycastHit> sphere = SphereCast({{0, 5, 0}, {1, 0, 0}}, 0.5f);
  ASSERT_TRUE(sphere);
  // The sphere's centre stops one radius short of the face: 1.5 - 0.5 = 1.
  EXPECT_NEAR(sphere->Distance, 1, 0.01f);
  EXPECT_NEAR(sphere->Point.x, 1.5f, 0.01f);
  // A thin box turned edge-on reaches the first box later than one turned flat.
  const auto reach = [](Quat rotation) {
    // The size given is half extents. Flat, the box reaches 0.5 ahead and travels 1; turned by 90
    // degrees it reaches 0.01 ahead and travels 1.49.
    return BoxCastAll({{0, 5, 0}, {1, 0, 0}}, {0.5f, 0.01f, 0.01f}, rotation, 10, {.MaxHits = 1})[0].Distance;
  };
  EXPECT_NEAR(reach({}), 1, 0.02f);
  EXPECT_NEAR(reach(AngleAxis(90, kUp)), 1.49f, 0.02f);
}

TEST_F(Queries, CappedSweepsKeepTheNearest) {
  // Runs against the order in which the boxes were made, so a cap that kept the first ones made
  // would fail.
  const std::vector<RaycastHit> hits = SphereCastAll({{9, 5, 0}, {-1, 0, 0}}, 0.1f, kInfinity, {.MaxHits = 2});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].Collider, row[3]->Get<Collider>());
  EXPECT_EQ(hits[1].Collider, row[2]->Get<Collider>());
}

TEST_F(Queries, OverlapsAndClosestPoints) {
  // Spans 2.4 to 3.6, which goes 0.1 into the boxes on both sides; the box of half extent 0.4
  // below spans 2.6 to 3.4 and fits between them.
  const std::vector<Ref<Collider>> near = OverlapSphere({3, 5, 0}, 0.6f);
  ASSERT_EQ(near.size(), 2u);
  EXPECT_EQ(near[0], row[0]->Get<Collider>());
  EXPECT_EQ(near[1], row[1]->Get<Collider>());
  EXPECT_TRUE(OverlapBox({3, 5, 0}, Vec3(0.4f)).empty());
  EXPECT_EQ(OverlapBox({6, 5, 0}, Vec3(0.1f), {}, {.HitTriggers = false}).size(), 0u);
  EXPECT_EQ(OverlapCapsule({2, 3, 0}, {2, 7, 0}, 0.1f).size(), 1u);
  EXPECT_EQ(row[0]->Get<Collider>()->ClosestPoint({0, 5, 3}), Vec3(1.5f, 5, 0.5f));
  // A point inside the box is its own closest point.
  EXPECT_EQ(row[0]->Get<Collider>()->ClosestPoint({2.1f, 5, 0}), Vec3(2.1f, 5, 0));
}

TEST_F(Queries, HitsNameTheBodyOfAChildCollider) {
  const Ref<SceneObject> body = Make(R"({"components": {"Rigidbody": {"useGravity": false}},
    "children": {"Shell": {"position": [0, 0, 0.5], "components": {"SphereCollider": {"radius": 0.5}}}}})",
                                     {.Position = Vec3(0, 10, 0)});
  // The shell's centre is at z = 0.5 with radius 0.5, so its near side is at z = 0, 5 from the
  // ray's start.
  const std::optional<RaycastHit> hit = Raycast({{0, 10, -5}, {0, 0, 1}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Body, body->Get<Rigidbody>());
  EXPECT_EQ(hit->Collider, body->Find("Shell")->Get<Collider>());
  EXPECT_NEAR(hit->Distance, 5, 1e-3f);
}

}  // namespace
}  // namespace engine
