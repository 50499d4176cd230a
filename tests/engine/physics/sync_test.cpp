/*
 * Changes a collider between two queries and checks that the second one sees it, both through a
 * fresh Raycast and through a RepeatedRay. Distance() asks both and compares them, so the tests
 * mostly need to state only the distance they expect. It has to be called once before the change,
 * or the repeated ray has no earlier answer that could be out of date. The table test takes the
 * changes one at a time; the tests after it cover a moved parent, a kinematic target and a falling
 * body.
 */
#include <functional>

#include "physics_test.h"

namespace engine {
namespace {

// A query brings Bullet up to date with only what changed since the last one, and a repeated ray casts again only
// when something on its layers changed, so each way a shape can change must reach both. Every case builds a unit box
// ahead of a ray along x, queries once, changes the box without a step and queries again.
class QueriesSeeChanges : public PhysicsTest {
 protected:
  std::optional<float> Distance() {
    const Ray ray{{0, 5, 0}, {1, 0, 0}};
    // Leaving out Weapon lets a change of layer hide the box, and hitting triggers lets the row
    // with a trigger be measured at all.
    const QueryFilter filter{.Layers = ~LayerMask::Of({"Weapon"}), .HitTriggers = true};
    // The repeated ray first, so that it is not the fresh cast that brings Bullet up to date.
    const std::optional<RaycastHit> again = _repeated.Cast(ray, kInfinity, filter);
    const std::optional<RaycastHit> hit = Raycast(ray, kInfinity, filter);
    EXPECT_EQ(hit.has_value(), again.has_value()) << "the repeated ray missed a change";
    if (!hit) return std::nullopt;
    if (again) {
      EXPECT_EQ(again->Collider, hit->Collider);
      EXPECT_EQ(again->Body, hit->Body) << "the repeated ray kept the body the collider lay on before";
      EXPECT_EQ(again->Distance, hit->Distance);
    }
    return hit->Distance;
  }
  // Kept in the fixture so that its last answer lasts from one call of Distance() to the next.
  RepeatedRay _repeated;
};

// One way of changing a box that stands at x = 5, with its near face at 4.5.
struct Change {
  const char* Name;
  // The box: a static one, a body, or a body whose collider sits on a child.
  const char* Json;
  // Distance from x = 0 to the near face after the change, or nothing if the ray should then miss.
  std::optional<float> Expected;
  std::function<void(SceneObject& box)> Make;
};

TEST_F(QueriesSeeChanges, EveryKindOfChangeReachesTheNextQuery) {
  const char* still = R"({"components": {"BoxCollider": {}}})";
  const char* body = R"({"components": {"Rigidbody": {"useGravity": false}, "BoxCollider": {}}})";
  const char* shell = R"({"components": {"Rigidbody": {"useGravity": false}},
                          "children": {"Shell": {"components": {"BoxCollider": {}}}}})";
  const char* kinematic = R"({"components": {"Rigidbody": {"kinematic": true}, "BoxCollider": {}}})";
  const char* trigger = R"({"components": {"Rigidbody": {"useGravity": false}},
                            "children": {"Sense": {"components": {"BoxCollider": {"trigger": true}}}}})";
  const auto box = [](SceneObject& object) { return object.GetInChildren<BoxCollider>(); };
  // Each distance is the new centre less half the new width: moved to 8 gives 8 - 0.5 = 7.5, and a
  // size of 3 gives 5 - 1.5 = 3.5. The two rows that expect 4.5 leave the shape where it was and
  // change only whether a body goes with it, which Distance() catches by comparing the bodies of
  // both hits.
  const std::vector<Change> changes{
      {"a static collider moved by the scene", still, 7.5f,
       [](SceneObject& o) {
         o.SetPosition({8, 5, 0});
       }},
      {"a static collider resized", still, 3.5f, [&](SceneObject& o) { box(o)->SetSize(Vec3(3)); }},
      {"a static collider scaled", still, 4, [](SceneObject& o) { o.SetLocalScale(Vec3(2)); }},
      {"a static collider's centre", still, 2.5f,
       [&](SceneObject& o) {
         box(o)->SetCenter({-2, 0, 0});
       }},
      {"a static collider disabled", still, std::nullopt, [&](SceneObject& o) { box(o)->SetEnabled(false); }},
      {"an object deactivated", still, std::nullopt, [](SceneObject& o) { o.SetActive(false); }},
      {"a static collider moved to a layer the ray leaves out", still, std::nullopt,
       [](SceneObject& o) { o.SetLayer(LayerNamed("Weapon")); }},
      {"a body moved to a layer the ray leaves out", body, std::nullopt,
       [](SceneObject& o) { o.SetLayer(LayerNamed("Weapon")); }},
      {"a body set by code", body, 8.5f,
       [](SceneObject& o) {
         o.SetPosition({9, 5, 0});
       }},
      {"a body resized", body, 4, [&](SceneObject& o) { box(o)->SetSize(Vec3(2)); }},
      {"a body's collider moved within it", shell, 6.5f,
       [](SceneObject& o) {
         o.Find("Shell")->SetLocalPosition({2, 0, 0});
       }},
      {"a body's collider scaled within it", shell, 3.5f,
       [](SceneObject& o) { o.Find("Shell")->SetLocalScale(Vec3(3)); }},
      {"a body's trigger moved with it", trigger, 6.5f,
       [](SceneObject& o) {
         o.SetPosition({7, 5, 0});
       }},
      {"a body put on a static collider", still, 4.5f, [](SceneObject& o) { o.Add<Rigidbody>(); }},
      {"a body switched off under its collider", body, 4.5f,
       [](SceneObject& o) { o.Get<Rigidbody>()->SetEnabled(false); }},
      {"a kinematic body set by code", kinematic, 5.5f,
       [](SceneObject& o) {
         o.SetPosition({6, 5, 0});
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.Name);
    const Ref<SceneObject> object = Make(change.Json, {.Position = Vec3(5, 5, 0)});
    RunFrames();
    // Shows that the box is in place and gives the repeated ray an answer to keep. A miss becomes
    // -1, which fails the check instead of reading an empty optional.
    ASSERT_NEAR(Distance().value_or(-1), 4.5f, 1e-3f);
    change.Make(*object);
    // No frame runs between the change and this query, so a step cannot be what brings it up to
    // date.
    const std::optional<float> distance = Distance();
    ASSERT_EQ(distance.has_value(), change.Expected.has_value());
    if (distance) EXPECT_NEAR(*distance, *change.Expected, 1e-3f);
    // The next row puts its box in the same place, where this one would still meet the ray.
    object->Destroy();
    RunFrames();
  }
}

TEST_F(QueriesSeeChanges, AParentMovedCarriesItsBodyAndStaticChild) {
  const Ref<SceneObject> holder = Make(R"({"children": {
    "Body": {"components": {"Rigidbody": {"useGravity": false}, "BoxCollider": {}}},
    "Wall": {"position": [0, 0, 3], "components": {"BoxCollider": {}}}}})",
                                       {.Position = Vec3(5, 5, 0)});
  RunFrames();
  ASSERT_NEAR(Distance().value_or(-1), 4.5f, 1e-3f);
  // The wall, 3 further along z than the body, comes to z = 0 and the body goes to z = -3. The
  // distance stays 4.5 while the collider hit is another one, so an old answer shows only in the
  // comparison inside Distance().
  holder->SetPosition({5, 5, -3});
  EXPECT_NEAR(Distance().value_or(-1), 4.5f, 1e-3f) << "the wall came to stand where the body was";
  // Looks along z = -3 for the body, which must have moved with its parent too.
  EXPECT_NEAR(Raycast({{0, 5, -3}, {1, 0, 0}}).value().Distance, 4.5f, 1e-3f);
}

TEST_F(QueriesSeeChanges, AKinematicBodyIsWhereItsTargetTookIt) {
  const Ref<SceneObject> object =
      Make(R"({"components": {"Rigidbody": {"kinematic": true}, "BoxCollider": {}}})", {.Position = Vec3(5, 5, 0)});
  RunFrames();
  ASSERT_NEAR(Distance().value_or(-1), 4.5f, 1e-3f);
  // Sets a target and not a pose, so the query right after it must still find the old place; once
  // steps have run, the face is at 3 - 0.5 = 2.5.
  object->Get<Rigidbody>()->MovePosition({3, 5, 0});
  EXPECT_NEAR(Distance().value_or(-1), 4.5f, 1e-3f) << "a kinematic body travels over the next step";
  RunFor(0.1f);
  EXPECT_NEAR(Distance().value_or(-1), 2.5f, 1e-3f);
}

TEST_F(QueriesSeeChanges, AFallingBodyIsFoundWhereTheStepLeftIt) {
  const Ref<SceneObject> object =
      Make(R"({"components": {"Rigidbody": {"interpolate": false}, "BoxCollider": {}}})", {.Position = Vec3(5, 5, 0)});
  RunFor(0.5f);
  // With interpolation off, the object's position is the one the last step gave, so it can be
  // compared with what the ray finds.
  const float y = object->Position().y;
  ASSERT_LT(y, 4.5f);
  const std::optional<RaycastHit> hit = Raycast({{5, 10, 0}, {0, -1, 0}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Body, object->Get<Rigidbody>());
  // The ray comes from above and meets the top face, half a unit over the centre.
  EXPECT_NEAR(hit->Point.y, y + 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine
