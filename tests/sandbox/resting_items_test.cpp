#include <gtest/gtest.h>

#include <cmath>

#include "characters/character.h"
#include "characters/parts/character_part.h"
#include "combat/weapon.h"
#include "engine/content/content.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/shape.h"
#include "frame/data/catalogue_data.h"
#include "frame/utils/scene_queries.h"
#include "sandbox/sandbox_scope.h"
#include "units/flying/base_flying.h"
#include "units/ground/morvo_gubba.h"
#include "world/drag/drag_behaviours.h"
#include "world/objects/abstract_object.h"
#include "world/repository/factory.h"
#include "world/repository/sandbox_repository.h"

namespace sandbox {
namespace {

// How far an item at rest may show above the floor or into it: a few pixels at the yard's usual zoom.
constexpr float kRestingSlack = 0.025f;

// The lowest point of a shape as drawn: the box's lowest corner, less its rounding; a cylinder's or cone's rim.
float LowestPoint(const ShapeInstance& shape) {
  const Mat4& m = shape.Transform;
  const Vec3 half = shape.Size * 0.5f;
  const float centre = m[3][1];
  if (shape.Kind == ShapeKind::Box) {
    const float radius = std::min({shape.CornerRadius, half.x, half.y, half.z});
    float reach = 0;
    for (int axis = 0; axis < 3; ++axis) reach += std::abs(m[axis][1]) * (half[axis] - radius);
    return centre - reach - radius * glm::length(Vec3(m[0][1], m[1][1], m[2][1]));
  }
  // Standing along y, with a round rim across x and z.
  return centre - std::abs(m[1][1]) * half.y - std::hypot(m[0][1] * half.x, m[2][1] * half.z);
}

float LowestDrawn(const SceneObject& root) {
  float lowest = kInfinity;
  for (const Ref<Shape>& shape : root.GetAllInChildren<Shape>()) {
    if (shape->IsActiveAndEnabled()) lowest = std::min(lowest, LowestPoint(shape->Instance()));
  }
  return lowest;
}

class RestingItems : public SandboxScopeTest {
 protected:
  // The yard's floor.
  RestingItems() {
    Make(R"({"position": [0, -0.25, 0], "layer": "Environment",
             "components": {"BoxCollider": {"size": [100, 0.5, 6.6]}}})");
  }

  // Made a little above the floor, as a drop from the inventory or a load leaves it, and left to settle.
  Ref<Component> MakeAndSettle(world::EntityKind kind, const std::string& id, float x = 0) {
    const Ref<Object> made = scope->Get<world::IMainFactory>().Create(kind, id, {x, 0.4f, 0}, Euler(0, 90, 0));
    if (const Ref<cast::Character> person = made.As<cast::Character>()) {
      person->EnableColliders();
      person->TargetRotation = Euler(0, 90, 0);
    }
    RunFor(3);
    return made.As<Component>();
  }
};

// Nothing that walks, lies or stands floats over the floor or sinks into it once it has come to rest: a person stands
// on its soles, a gun lies on its grip and barrel, a prop on its base. What flies is left out.
TEST_F(RestingItems, EveryItemComesToRestOnTheFloor) {
  const auto factory = LoadAsset<frame::FactoryData>("data/catalogue/factory");
  const std::pair<world::EntityKind, const std::vector<frame::FactoryInfo>*> tables[] = {
      {world::EntityKind::Character, &factory->Characters()},
      {world::EntityKind::Weapon, &factory->Weapons()},
      {world::EntityKind::Object, &factory->Objects()}};
  int checked = 0;
  // Each in a place of its own, clear of what the last one left.
  float x = -48;
  for (const auto& [kind, table] : tables) {
    for (const frame::FactoryInfo& info : *table) {
      const Ref<Component> made = MakeAndSettle(kind, info.Id, x += 1.5f);
      ASSERT_TRUE(made) << info.Id;
      if (!made.As<cast::BaseFlying>() && !made.As<cast::MorvoGubba>()) {
        EXPECT_NEAR(LowestDrawn(made->Self()), 0, kRestingSlack) << info.Id;
        ++checked;
      }
      made->Self().Destroy();
      // And whatever it dropped: a titan deleted leaves its long rifle lying where the next items land.
      for (const Ref<cast::Weapon>& left : std::vector(scope->Get<world::ISandboxRepository>().Weapons().Items())) {
        if (left) left->Self().Destroy();
      }
      RunFrames(2);
    }
  }
  EXPECT_GT(checked, 40);
}

// A person made over a crate comes down onto it, and when the crate is deleted from under it, falls to the floor and
// stands there.
TEST_F(RestingItems, APersonWhoseCrateGoesFallsToTheFloorOnItsFeet) {
  const Ref<world::AbstractObject> crate =
      scope->Get<world::IMainFactory>().Create<world::AbstractObject>("crate", {0, 0.5f, 0});
  RunFor(1.5f);
  const Ref<cast::Character> person =
      scope->Get<world::IMainFactory>().Create<cast::Character>("slim", {0, 1.2f, 0}, Euler(0, 90, 0));
  person->EnableColliders();
  RunFor(2);
  const float onCrate = person->Body().Position().y;
  EXPECT_GT(onCrate, 0.8f);
  crate->Self().Destroy();
  RunFor(2);
  EXPECT_NEAR(person->Body().Position().y, 0, 0.01f);
  EXPECT_EQ(person->State(), cast::RagdollState::Puppet);
  EXPECT_GT(person->Head()->Self().Position().y, 1.4f);
}

// A weapon dropped from the inventory into another is pushed clear of it, sideways by their two half-widths and a
// little up, whichever side it landed on.
TEST_F(RestingItems, AWeaponDroppedIntoAnotherIsPushedClearOfIt) {
  world::IMainFactory& factory = scope->Get<world::IMainFactory>();
  for (const float side : {1.0f, -1.0f}) {
    const Ref<cast::Weapon> lying = factory.Create<cast::Weapon>("pistol", {0, 1, 0});
    const Ref<cast::Weapon> dropped = factory.Create<cast::Weapon>("pistol", {0.1f * side, 1, 0});
    RunFrames(1);
    const Ref<world::MultiTouchDrag> drag = dropped->Drag().As<world::MultiTouchDrag>();
    ASSERT_TRUE(drag);
    drag->DisableColliders();
    const Vec3 before = dropped->Self().Position();
    const Vec3 from = lying->Self().Position();
    const Vec3 away = glm::normalize(Vec3(before.x - from.x, 0, before.z - from.z));
    const float reach = frame::WorldBounds(*lying->Self().Get<Collider>()).Size.x * 0.5f +
                        frame::WorldBounds(*dropped->Self().Get<Collider>()).Size.x * 0.5f;
    drag->EnableColliders();
    const Vec3 moved = dropped->Self().Position() - before;
    EXPECT_GT(away.x * side, 0.9f) << "landed on the side it was dropped";
    EXPECT_NEAR(glm::length(moved - Vec3(0, 0.3f, 0) - away * reach), 0, 1e-3f) << side;
    lying->Self().Destroy();
    dropped->Self().Destroy();
    RunFrames(2);
  }
}

}  // namespace
}  // namespace sandbox
