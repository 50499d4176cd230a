/*
 * Builds objects from JSON in a test world and checks what the sandbox lets a player pick and do
 * with them. The first test lines bodies up along one ray, sweeps a sphere through them and sorts
 * the hits with SelectsBefore. The other two go through ISelectable: one fills an object's action
 * list to its limit and past it, and one presses a knife's freeze action and watches the rigidbody
 * follow.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/node.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "sandbox/selection/selectable_actions.h"
#include "sandbox/selection/selection_service.h"
#include "support/world_test.h"
#include "world/selection/selectable.h"

namespace sandbox {
namespace {

class Selection : public WorldTest {
 protected:
  // A body on the ray from the side camera, `z` deep, on `layer`.
  Ref<SceneObject> Body(float z, std::string_view layer) {
    // Doubled braces come out of fmt as single JSON braces, so the two bare pairs take `z` and
    // `layer`. The bodies are kinematic, so gravity does not pull them off the ray before the
    // cast.
    return Make(fmt::format(R"({{"position": [0, 1, {}], "layer": "{}",
                                "components": {{"Rigidbody": {{"kinematic": true}}, "BoxCollider": {{"size": 0.5}}}}}})",
                            z, layer));
  }
  // The hits along the camera's line of sight, in the order the selection takes them.
  std::vector<Ref<SceneObject>> Picks() {
    RunFrames(1);
    // The sweep starts at z = -10 and reaches z = 40, which covers the bodies placed from z = -3
    // to z = 6.
    std::vector<RaycastHit> hits = SphereCastAll({{0, 1, -10}, {0, 0, 1}}, 0.2f, 50);
    // A stable sort keeps the cast's own order for hits that SelectsBefore does not tell apart.
    std::stable_sort(hits.begin(), hits.end(), SelectsBefore);
    std::vector<Ref<SceneObject>> objects;
    for (const RaycastHit& hit : hits) objects.emplace_back(&hit.Collider->Self());
    return objects;
  }
};

TEST_F(Selection, TheHigherLayerWinsWhateverTheDistanceThenTheOlderCollider) {
  // The order of creation is part of the test. From z = -10 the last crate is nearest, at 7 units,
  // yet must come last, while the older crate, at 16, is farthest and comes third.
  const Ref<SceneObject> nearBody = Body(0, "Ragdoll");
  const Ref<SceneObject> farWeapon = Body(3, "Weapon");
  const Ref<SceneObject> olderCrate = Body(6, "Default");
  const Ref<SceneObject> nearerCrate = Body(-3, "Default");
  const std::vector<Ref<SceneObject>> picks = Picks();
  ASSERT_EQ(picks.size(), 4u);
  EXPECT_EQ(picks[0], farWeapon) << "a gun behind a body is taken before the body";
  EXPECT_EQ(picks[1], nearBody);
  EXPECT_EQ(picks[2], olderCrate) << "on one layer the older collider comes first, before nearness";
  EXPECT_EQ(picks[3], nearerCrate);
}

TEST_F(Selection, AnObjectListsNoMoreActionsThanTheMenuHasButtons) {
  const auto owner = [](size_t count) {
    std::string actions;
    for (size_t i = 0; i < count; ++i)
      actions += fmt::format(R"({}{{"type": "DeleteAction", "SelectableData": "data/actions/delete", "Go": "."}})",
                             i ? ", " : "");
    return fmt::format(R"({{"components": {{"Selectable": {{"_actions": [{}]}}}}}})", actions);
  };
  const Ref<SceneObject> full = Make(owner(world::kMenuButtons));
  ASSERT_TRUE(full->Get<world::ISelectable>()->SelectableActions());
  EXPECT_EQ(full->Get<world::ISelectable>()->SelectableActions()->size(), world::kMenuButtons);
  try {
    // Make itself has to throw, since the limit is enforced while the object is built. Catching by
    // hand gives access to the message, which must name the limit.
    Make(owner(world::kMenuButtons + 1));
    ADD_FAILURE() << "an object with more actions than buttons was made";
  } catch (const engine::ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("at most as many actions"), std::string::npos) << error.what();
  }
}

TEST_F(Selection, ABladesFreezeHoldsItsBodyStillUntilPressedAgain) {
  const Ref<SceneObject> knife = Make(R"({"extends": "weapons/knife"})", {.Position = Vec3(0, 2, 0)});
  const std::optional<world::ActionList> actions = knife->Get<world::ISelectable>()->SelectableActions();
  ASSERT_TRUE(actions);
  Ref<WeaponPropFreeze> freeze;
  // Keeps the first action that converts to a freeze and passes over the others.
  for (const Ref<world::SelectableAction>& action : *actions) freeze = freeze ? freeze : action.As<WeaponPropFreeze>();
  ASSERT_TRUE(freeze) << "a blade offers its freeze";
  const Ref<Rigidbody> body = knife->Get<Rigidbody>();
  for (const bool frozen : {true, false}) {
    freeze->Do();
    EXPECT_EQ(freeze->IsActive().Value(), frozen);
    EXPECT_EQ(body->IsKinematic(), frozen);
  }
  // The loop left the blade free, so this third press freezes it again before its position is
  // noted.
  freeze->Do();
  const Vec3 at = knife->Position();
  RunFor(0.5f);
  EXPECT_LT(Length(knife->Position() - at), 1e-3f) << "a frozen blade hangs where it was";
}

}  // namespace
}  // namespace sandbox
