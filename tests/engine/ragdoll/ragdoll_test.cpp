/*
 * Measures and drives puppets for the ragdoll tests. The checks reduce a puppet's muscles to one
 * number or one verdict, and Walk moves the animated root once a frame through a subscription it
 * hands back.
 */
#include "ragdoll_test.h"

namespace engine {

float RagdollTest::WidestGap(const Puppet& puppet) {
  float widest = 0;
  for (const Muscle& muscle : puppet.Muscles()) {
    // Tested before Parent is used as an index, so a muscle without a joint needs no valid parent.
    if (!muscle.Joint || muscle.Severed) continue;
    // Each joint sits at its body's origin, which the parent holds where the bone lies in the skeleton.
    const SceneObject& parent = puppet.Muscles()[muscle.Parent].Object();
    widest = std::max(widest, Distance(muscle.Object().Position(), parent.ToWorld(muscle.Target->LocalPosition())));
  }
  return widest;
}

Subscription RagdollTest::Walk(const Puppet& puppet, float speed) {
  const Ref<SceneObject> root = puppet.TargetRoot();
  AnimatorOf(puppet).SetBool("Walk", true);
  // The handler captures its own reference to the root, not the puppet.
  return OnPhase(Phase::Frame).Subscribe([root, speed] {
    root->SetPosition(root->Position() + root->Forward() * (speed * Time().Delta()));
  });
}

bool RagdollTest::AllFinite(const Puppet& puppet) {
  for (const Muscle& muscle : puppet.Muscles()) {
    if (!IsFinite(muscle.Object().Position()) || !IsFinite(muscle.Body->Velocity())) return false;
  }
  return true;
}

bool RagdollTest::AllAsleep(const Puppet& puppet) {
  for (const Muscle& muscle : puppet.Muscles()) {
    if (!muscle.Body->IsSleeping()) return false;
  }
  return true;
}

}  // namespace engine
