/*
 * Gives the physics tests one fixture that lays a floor before each test and offers short ways to
 * add a box with a body and to reach the PhysicsWorld.
 */
#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "support/world_test.h"

namespace engine {

// A world with a wide static floor whose top is at y = 0.
class PhysicsTest : public WorldTest {
 protected:
  PhysicsTest() {
    _floor = Make(R"({"position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [40, 1, 40]}}})");
  }

  // `extra` lands inside the Rigidbody's braces, not among the components, so it must start with a
  // comma, as in `, "mass": 10`.
  Ref<SceneObject> Box(Vec3 position, Vec3 size = Vec3(1), std::string extra = "") {
    return Make(fmt::format(R"({{"components": {{"Rigidbody": {{"interpolate": false {}}},
                                 "BoxCollider": {{"size": [{}, {}, {}]}}}}}})",
                            extra, size.x, size.y, size.z),
                {.Position = position});
  }
  PhysicsWorld& Physics() { return SystemOf<PhysicsWorld>(); }

  Ref<SceneObject> _floor;
};

}  // namespace engine
