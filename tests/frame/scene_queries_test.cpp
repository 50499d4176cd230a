/*
 * Scene helpers are checked on small trees built from JSON: finding colliders, enclosing them in
 * bounds, changing layers, picking the nearest object, and working out axes and angles. Several
 * come in two overloads that differ in what they include, such as a body's colliders against a
 * whole tree's. The expected values follow from the positions in the JSON and the pose given to
 * the root.
 */
#include "frame/utils/scene_queries.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/layers.h"
#include "support/world_test.h"

namespace frame {
namespace {

using namespace engine;

class SceneQueries : public WorldTest {};

// A body with a trigger, a switched-off box, a hidden branch, and a limb that is a body of its own.
constexpr std::string_view kBody = R"({"components": {"Rigidbody": {"useGravity": false}, "BoxCollider": {"size": 1}},
  "children": {
    "Sensor": {"position": [0, 2, 0], "components": {"SphereCollider": {"radius": 0.5, "trigger": true}}},
    "Off": {"position": [3, 0, 0], "components": {"BoxCollider": {"size": 1}}},
    "Hidden": {"active": false, "position": [-3, 0, 0], "components": {"BoxCollider": {"size": 1}}},
    "Limb": {"position": [0, -3, 0], "components": {"Rigidbody": {"useGravity": false}, "BoxCollider": {"size": 1}},
             "children": {"Hand": {"components": {"BoxCollider": {"size": 0.2}}}}}}})";

// Keeps the order found, so comparisons check the order of the search as well as its contents.
std::vector<std::string> Names(const std::vector<Ref<Collider>>& colliders) {
  std::vector<std::string> names;
  for (const Ref<Collider>& collider : colliders) names.push_back(collider->Self().Name());
  return names;
}

TEST_F(SceneQueries, ABodysCollidersLeaveOutBranchesWithABodyOfTheirOwn) {
  const Ref<SceneObject> root = Make(std::string(kBody));
  root->Find("Off")->Get<Collider>()->SetEnabled(false);
  const Rigidbody& body = *root->Get<Rigidbody>();
  const std::string self = root->Name();
  // The body's search skips the trigger, the switched-off box and the limb with its hand, yet
  // keeps a collider on an inactive object.
  EXPECT_EQ(Names(GetColliders(body, false)), (std::vector<std::string>{self, "Hidden"}));
  EXPECT_EQ(Names(GetColliders(body, true)), (std::vector<std::string>{self, "Sensor", "Hidden"}));
  // The tree's own search keeps every collider on active objects, switched off or not, the limb's too.
  EXPECT_EQ(Names(GetColliders(*root, false)), (std::vector<std::string>{self, "Off", "Limb", "Hand"}));
  // The tree has six colliders. The flag adds the trigger, and the one on the inactive object
  // still stays out.
  EXPECT_EQ(GetColliders(*root, true).size(), 5u);
}

TEST_F(SceneQueries, BoundsEncloseEnabledCollidersOrAreEmpty) {
  const Ref<SceneObject> root = Make(std::string(kBody), {.Position = Vec3(10, 5, 0)});
  root->Find("Off")->Get<Collider>()->SetEnabled(false);
  const std::vector<Ref<Collider>> both{root->Get<Collider>(), root->Find("Limb/Hand")->Get<Collider>()};
  const Bounds box = GetColliderBounds(both);
  // The root's box spans 4.5 to 5.5 in height. The hand sits at 5 - 3 = 2 with half a side of 0.1,
  // so the bottom is 1.9. It lies within the root's width, which leaves that at 1.
  EXPECT_NEAR(box.Min().y, 5 - 3 - 0.1f, 1e-3f);
  EXPECT_NEAR(box.Max().y, 5.5f, 1e-3f);
  EXPECT_NEAR(box.Size.x, 1, 1e-3f);
  // Only switched-off colliders: the empty box at the origin.
  const std::vector<Ref<Collider>> off{root->Find("Off")->Get<Collider>()};
  EXPECT_EQ(GetColliderBounds(off), Bounds{});
  // This overload counts triggers: a radius of 0.5 gives a height of 1.
  EXPECT_NEAR(GetColliderBounds(*root->Find("Sensor")).Size.y, 1, 1e-3f);
  // Without shapes, the object's own point.
  EXPECT_EQ(GetMaxBounds(*root), (Bounds{{10, 5, 0}, Vec3(0)}));
}

TEST_F(SceneQueries, LayerMovesTouchOnlyTheLayersTheySayAtEveryDepth) {
  const Ref<SceneObject> root = Make(R"({"children": {
    "Held": {"layer": "HeldItem", "children": {"Stock": {"layer": "InventoryItem"}, "Body": {"layer": "Character"}}},
    "Plain": {"children": {"Deep": {}}}}})");
  // Only HeldItem and InventoryItem change. The walk goes on below objects it leaves alone, which
  // is how it gets from the Default root to the held item.
  SetItemLayerRecursivly(*root, "Weapon");
  EXPECT_EQ(root->Find("Held")->Layer(), LayerNamed("Weapon"));
  EXPECT_EQ(root->Find("Held/Stock")->Layer(), LayerNamed("Weapon"));
  EXPECT_EQ(root->Find("Held/Body")->Layer(), LayerNamed("Character"));
  EXPECT_EQ(root->Find("Plain")->Layer(), LayerNamed("Default"));
  // This one changes only Default, and works on the layers the call above left: what became Weapon
  // stays so, and Character is untouched by both.
  SetLayerRecursivly(*root, "Ragdoll");
  EXPECT_EQ(root->Layer(), LayerNamed("Ragdoll"));
  EXPECT_EQ(root->Find("Plain/Deep")->Layer(), LayerNamed("Ragdoll"));
  EXPECT_EQ(root->Find("Held")->Layer(), LayerNamed("Weapon"));
  EXPECT_EQ(root->Find("Held/Body")->Layer(), LayerNamed("Character"));
}

TEST_F(SceneQueries, ClosestIsTheFirstMetOnATieAndNoneForNone) {
  const Ref<SceneObject> a = Make("{}", {.Position = Vec3(-2, 0, 0)}), b = Make("{}", {.Position = Vec3(2, 0, 0)}),
                         c = Make("{}", {.Position = Vec3(5, 0, 0)});
  const std::vector<Ref<SceneObject>> objects{c, a, b};
  // From the origin, c is 5 away while a and b are both 2 away, so the order of the list decides
  // between them.
  EXPECT_EQ(GetClosest(Vec3(0), objects), a);
  EXPECT_EQ(GetClosest(Vec3(0), std::vector<Ref<SceneObject>>{c, b, a}), b);
  EXPECT_EQ(GetClosestIndex(objects, Vec3(4, 0, 0)), 0u);
  EXPECT_FALSE(GetClosest(Vec3(0), std::vector<Ref<SceneObject>>{}));
  // Index 0 is also the answer for an empty list, so it does not prove that an element exists.
  EXPECT_EQ(GetClosestIndex(std::vector<Ref<SceneObject>>{}, Vec3(0)), 0u);
}

TEST_F(SceneQueries, AxesAndDirections) {
  // A quarter turn about y carries +z to +x and -x to +z, which the axis checks below rely on. The
  // scale of 3 must not affect the unscaled transforms.
  const Ref<SceneObject> turned = Make("{}", {.Position = Vec3(1, 2, 3), .Rotation = Euler(0, 90, 0)});
  turned->SetLocalScale(Vec3(3));
  // Opposite axes negate the coordinate: z is 3, so back gives -3. An empty object gives 0.
  EXPECT_NEAR(ReturnLocalPosition(DotAxis::back, turned), -3, 1e-5f);
  EXPECT_NEAR(ReturnLocalPosition(DotAxis::down, turned), -2, 1e-5f);
  EXPECT_EQ(ReturnLocalPosition(DotAxis::up, {}), 0);
  EXPECT_NEAR(Length(ReturnAxis(DotAxis::left, turned) - Vec3(0, 0, 1)), 0, 1e-5f);
  EXPECT_NEAR(Length(ReturnAxis(Axis::z, turned) - Vec3(1, 0, 0)), 0, 1e-5f);
  EXPECT_EQ(ReturnAxis(Axis::y, {}), Vec3(0));
  // Unscaled: one unit forward is one unit along +x, and back again.
  const Vec3 world = TransformPointUnscaled(*turned, {0, 0, 1});
  EXPECT_NEAR(Length(world - Vec3(2, 2, 3)), 0, 1e-5f);
  EXPECT_NEAR(Length(InverseTransformPointUnscaled(*turned, world) - Vec3(0, 0, 1)), 0, 1e-5f);

  // A target below the origin gives a positive angle.
  EXPECT_NEAR(GetVerticalDirection({0, 0, 0}, {1, -1, 0}), 45, 1e-4f);
  // Height is ignored and the sign tells the side: towards +z from the +x reference is negative,
  // towards -z positive. A target straight above has no horizontal part and gives 0.
  EXPECT_NEAR(GetHorizontalDirection({0, 0, 0}, {1, 5, 1}, {1, 0, 0}), -45, 1e-4f);
  EXPECT_NEAR(GetHorizontalDirection({0, 0, 0}, {1, 5, -1}, {1, 0, 0}), 45, 1e-4f);
  EXPECT_EQ(GetHorizontalDirection({0, 0, 0}, {0, 5, 0}, {1, 0, 0}), 0);
  // Depth is ignored here, so the 9 along z does not matter.
  EXPECT_NEAR(GetAngleAroundZAxis({0, 0, 0}, {0, 1, 9}, {1, 0, 0}), 90, 1e-4f);
  const std::optional<Vec3> some[] = {Vec3(2), std::nullopt, Vec3(4)};
  // Empty entries are left out of both sum and count: (2 + 4) / 2 = 3.
  EXPECT_EQ(GetMeanVector(some), Vec3(3));
  const std::optional<Vec3> none[] = {std::nullopt};
  // With nothing to average the result is not a number, so callers must test for it before using
  // the vector.
  EXPECT_TRUE(std::isnan(GetMeanVector(none).x));
}

}  // namespace
}  // namespace frame
