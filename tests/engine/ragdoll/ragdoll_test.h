#pragma once

#include "engine/animation/animator.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/puppet.h"
#include "support/world_test.h"

namespace engine {

// A yard with a wide floor (top at y = 0) and mannequins on it, run at a game speed: the physics step follows it.
class RagdollTest : public WorldTest {
 protected:
  RagdollTest() { Make(R"({"position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [200, 1, 40]}}})"); }

  void SetSpeed(float speed) {
    Time().SetScale(speed);
    Time().SetPhysicsStep(Clock::kDefaultPhysicsStep * speed);
  }
  // Game seconds, at whatever speed is set.
  void RunGame(float seconds) { RunFrames(static_cast<int>(std::lround(seconds / (kFrame * Time().Scale())))); }

  // The living mannequin, driven by the rig's clips.
  Ref<Puppet> Mannequin(Vec3 position = {}, float scale = 1, float yaw = 90) {
    const Ref<SceneObject> root = Make(fmt::format(R"({{"extends": "ragdoll/humanoid", "scale": {}}})", scale),
                                       {.Position = position, .Rotation = Euler(0, yaw, 0)});
    return root->Get<Puppet>();
  }

  static Animator& AnimatorOf(const Puppet& puppet) { return *puppet.TargetRoot()->Get<Animator>(); }
  // Walks the animated root along its facing at `speed`, from the next frame on, with the walk clip playing.
  Subscription Walk(const Puppet& puppet, float speed);

  static Vec3 PelvisOf(const Puppet& puppet) { return puppet.Muscles()[0].Body->WorldCenterOfMass(); }
  static Vec3 BodyOf(const Puppet& puppet, const char* bone) {
    for (const Muscle& muscle : puppet.Muscles()) {
      if (muscle.Object().Name() == bone) return muscle.Object().Position();
    }
    return {};
  }
  // The widest gap between a joint's two anchors.
  static float WidestGap(const Puppet& puppet);
  static bool AllFinite(const Puppet& puppet);
  static bool AllAsleep(const Puppet& puppet);
};

}  // namespace engine
