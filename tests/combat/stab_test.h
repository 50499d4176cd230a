#pragma once

#include "combat/stabbing/stab_tracker.h"
#include "combat/stabbing/stabber.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "support/world_test.h"

namespace cast {

using namespace engine;

// A blade 0.4 long along its own x, base to tip, flying without gravity; and blocks that it may go into.
class StabTest : public WorldTest {
 protected:
  // `stabber` adds fields to the Stabber.
  Ref<Stabber> Blade(Vec3 position, Quat rotation, Vec3 velocity, std::string stabber = "") {
    const Ref<SceneObject> blade = Make(fmt::format(R"({{
      "components": {{
        "Rigidbody": {{"mass": 0.3, "useGravity": false, "continuous": true, "interpolate": false}},
        "BoxCollider": {{"size": [0.4, 0.04, 0.02]}},
        "Stabber": {{"Tip": "Tip", "Base": "Base", "StabbingColliders": ["."] {}}}
      }},
      "children": {{"Tip": {{"position": [0.2, 0, 0]}}, "Base": {{"position": [-0.2, 0, 0]}}}}
    }})",
                                                    stabber.empty() ? "" : ", " + stabber),
                                        {.Position = position, .Rotation = rotation});
    blade->Get<Rigidbody>()->SetVelocity(velocity);
    return blade->Get<Stabber>();
  }

  // A metre cube of flesh with its face toward -x at x = 0.5; `components` are more of its components.
  Ref<SceneObject> Block(std::string components = R"("Stabbable": {})", bool body = true) {
    const std::string rigidbody =
        body ? R"("Rigidbody": {"mass": 20, "useGravity": false, "interpolate": false},)" : "";
    return Make(fmt::format(R"({{"components": {{{} "BoxCollider": {{"size": 1}} {}}}}})", rigidbody,
                            components.empty() ? "" : ", " + components),
                {.Position = Vec3(1, 0, 0)});
  }

  // A blade 0.5 in front of the block flying at it at `speed`, turned `yaw` degrees off head-on about y.
  Ref<Stabber> Thrown(float speed, float yaw = 0, std::string stabber = "") {
    return Blade({-0.2f, 0, 0}, Euler({0, yaw, 0}), {speed, 0, 0}, std::move(stabber));
  }

  static Ref<ConfigurableJoint> JointOf(const Stabber& stabber) { return stabber.Self().Get<ConfigurableJoint>(); }
};

}  // namespace cast
