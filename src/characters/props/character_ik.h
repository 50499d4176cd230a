#pragma once

// Hand aiming: while the hand holds a prop, the animated arm reaches for the aim target on the play plane and the
// hand turns so that the prop's muzzle points at the aim. Dragging and shooting attacks fade it in and out. Between
// aims a holder carries a gun raised toward the carry point ahead of it, and an aim swings out from there.

#include <algorithm>
#include <optional>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine {
class TwoBoneIK;
}

namespace cast {

class Character;

class CharacterIK : public engine::Component {
 public:
  static constexpr float kFade = 0.3f;
  static constexpr int kTurnPasses = 10;
  // Degrees between a held gun's barrel and its aim within which the grip counts as settled.
  static constexpr float kOnTarget = 1.5f;
  // Seconds at full aim after which a gun that cannot come onto its aim (a loosened arm, an aim inside its own
  // length) counts as settled all the same.
  static constexpr float kLongestSettle = 0.5f;

  void Describe(engine::Fields& fields) override;
  void StartStep() override;
  void DisableStep() override;

  // The joint limits give way while aiming, so the arm may point anywhere.
  void SmoothEnable();
  void SmoothDisable();
  // The point the muzzle is turned toward: as far beyond the aim as the aim lies from the muzzle, turning toward
  // the muzzle's own forward for an aim closer than a unit.
  engine::Vec3 GetTargetPos() const;
  engine::Ref<engine::SceneObject> IKTarget() const { return _ikTarget; }
  float Weight() const { return _weight; }
  // Degrees between the held prop's muzzle and the line from it to the point it is turned toward; none while
  // nothing is aimed.
  std::optional<float> AimError() const;
  // Aimed at full weight, and the muzzle on its aim or done trying: a shot now goes where the finger points.
  bool IsSettled() const;

 private:
  void BeforeSolve();
  void TurnProp();
  engine::Vec3 AimPoint() const;
  // How firmly the prop is held up, by the aim or by the carry.
  float Hold() const { return std::max(_weight, _carry); }
  bool Carries() const;

  engine::Ref<Character> _character;
  // The animated hand, which the puppet's hand and the prop in it follow.
  engine::Ref<engine::SceneObject> _prop;
  engine::Ref<engine::SceneObject> _ikTarget;
  engine::Ref<engine::TwoBoneIK> _avatarIKGoal;
  // Turns and walks with the figure; none means the prop hangs in the hand between aims.
  engine::Ref<engine::SceneObject> _carryPoint;
  float _weight = 0;
  // 0..1: how far the carry has faded in; it fades out while the holder dances or is stunned.
  float _carry = 0;
  // Seconds the aim has been at full weight.
  float _fullFor = 0;
  engine::Tween _tweener;
  engine::Lifetime _solving;
};

}  // namespace cast
