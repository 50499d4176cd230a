#pragma once

// The spider: a ground unit carried on tin spider legs. It walks at a steady pace instead of hopping, looks for
// damageable things in its way about once a second, shoots a blocker three times with its body gun, backs off and
// hops; a character that blocks it becomes its target. At death the legs fall away and the box drops as a plain body
// that can tip over and be turned.

#include "units/ground/gubba.h"

namespace engine {
class Animator;
}

namespace cast {

class SpiderZorbin final : public Gubba {
 public:
  void Describe(Fields& fields) override;
  void TreeState(bool state) override;

  bool IsWalking() const;

 protected:
  void OnDied() override;
  BehaviourTreeBuilder& GetMovement(BehaviourTreeBuilder& builder) override;
  // Three body shots at the blocker; the target is kept.
  Task<> ShootTask() override;

 private:
  NodeStatus MoveForward();
  // Whether something damageable stands in front; a character there other than the hunted one is hunted instead.
  bool IsBlock();
  Task<> MoveBack();
  // The legs scuttle while it walks or backs off.
  void OnStartMoving();
  void OnExitMoving();

  Ref<Animator> _animator;
  Ref<SceneObject> _spiderRoot;
  Ref<SceneObject> _gubbaRoot;
  float _movementForce = 60;
  double _lastCheckTime = 0;
};

}  // namespace cast
