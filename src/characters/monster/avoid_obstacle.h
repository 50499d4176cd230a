#pragma once

// What a character that fights by itself does when it cannot get closer to its target: the designers give each
// template one of these shared assets. A run lives in the awaited task and ends with the character.
//   JumpAvoidObstacle      leaps over what blocks it, higher the more probes are blocked
//   TeleportAvoidObstacle  vanishes in smoke and reappears on free ground beyond the obstacle

#include <string>

#include "characters/monster/monster_character_controller.h"
#include "engine/content/asset.h"
#include "engine/scene/layers.h"
#include "engine/tasks/task.h"

namespace engine {
class SoundClip;
}

namespace cast {

class AbstractAvoidObstacle : public engine::DataAsset {
 public:
  // The target comes by value: the strategy keeps what it was asked to get round.
  virtual engine::Task<engine::NodeStatus> Avoid(engine::Ref<Character> character, BTreeTarget target,
                                                 engine::Ref<MonsterCharacterController> controller) const = 0;
};

class JumpAvoidObstacle : public AbstractAvoidObstacle {
 public:
  static constexpr float kCrouchSeconds = 0.4f;
  static constexpr float kLiftOffSeconds = 0.1f;

  void Describe(engine::Fields& fields) override;
  engine::Task<engine::NodeStatus> Avoid(engine::Ref<Character> character, BTreeTarget target,
                                         engine::Ref<MonsterCharacterController> controller) const override;
  // The upward speed for so many blocked probes: `_jumpForce` per probe up to `_minJump` of them, and never more
  // than `_maxJump`.
  float UpwardSpeed(int blockHeight) const;

 protected:
  // Around the leap, for kinds with more to show (jets, speakers).
  virtual void BeforeJump(Character&, MonsterCharacterController&) const {}
  virtual void AfterJump(Character&, MonsterCharacterController&) const {}

  bool _canAttackObstacle = false;
  float _jumpForce = 2;
  float _forwardForce = 4;
  float _minJump = 2.5f;
  float _maxJump = 2.5f;
};

class TeleportAvoidObstacle final : public AbstractAvoidObstacle {
 public:
  static constexpr int kTries = 100;
  static constexpr float kFirstStep = 4;
  static constexpr float kProbeRadius = 0.7f;
  static constexpr float kProbeHeight = 2;
  static constexpr float kProbeDepth = 25;
  static constexpr float kStandOff = 0.15f;

  void Describe(engine::Fields& fields) override;
  engine::Task<engine::NodeStatus> Avoid(engine::Ref<Character> character, BTreeTarget target,
                                         engine::Ref<MonsterCharacterController> controller) const override;
  // The ground under `startPos` (or `startPos` itself over none), and whether no body stands there.
  bool TryFindNeededPos(engine::Vec3 startPos, engine::Vec3& freePoint) const;
  void PlaySmoke(Character& character, engine::Vec3 pos) const;

 private:
  std::string _smokeFxName;
  float _delayTime = 0.3f;
  engine::LayerMask layerMask = engine::LayerMask::All();
  engine::Asset<engine::SoundClip> _teleportStart;
  engine::Asset<engine::SoundClip> _teleportEnd;
  float _scale = 1;
  engine::LayerMask _ragdollLayer;
};

}  // namespace cast
