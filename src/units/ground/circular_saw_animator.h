#pragma once

// The saw jet's saw: its animator idles while the unit's AI is on and swings on each attack, and its blades spin
// one turn a second for the second and a half an attack lasts.

#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Animator;
}

namespace cast {

using namespace engine;

class CircularSawAnimator final : public Component {
 public:
  static constexpr float kAttackSeconds = 1.5f;

  void Describe(Fields& fields) override;
  void FrameStep() override;

  void Idle(bool status);
  // Starts one swing unless one is under way.
  void Attack();
  bool IsAttacking() const { return _isAttack; }

 private:
  Task<> Swing();

  Ref<Animator> _animator;
  std::vector<Ref<SceneObject>> _rotate;
  bool _isAttack = false;
};

}  // namespace cast
