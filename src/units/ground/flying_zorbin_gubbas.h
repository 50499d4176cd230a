#pragma once

// The flying jets: a jet gunman with a rotor or fan that spins while it lives and stops while frozen, and a set of
// pieces flung away when it dies. The saw jet fights in melee only: it closes in and either head-butts or cuts
// with its circular saw in five quick bites, and clears a blocking thing with the saw instead of shooting it.

#include <string>
#include <vector>

#include "units/ground/morvo_gubba.h"
#include "world/selection/selectable.h"

namespace cast {

class CircularSawAnimator;

class FlyingZorbinGubbas : public MorvoGubba, public world::IFreezeAcceptor {
 public:
  void Describe(Fields& fields) override;
  void FrameStep() override;
  void Freeze(bool status) override { _isFreeze = status; }
  bool IsFrozen() const { return _isFreeze; }

 protected:
  void OnDied() override;

 private:
  std::vector<Ref<SceneObject>> _parts;
  Ref<SceneObject> _animatedPart;
  float _rotationSpeed = 720;
  bool _isFreeze = false;
};

class FlyingSawZorbin final : public FlyingZorbinGubbas {
 public:
  // Each saw attack cuts in this many ticks, each a share of its damage.
  static constexpr int kSawTicks = 5;

  void Describe(Fields& fields) override;
  void FrameStep() override;
  void TreeState(bool state) override;
  float DistCheck() const override;

  // Hits whatever damageable lies in the box ahead, each character once; the number hit.
  int AttackHandle(float damage);
  Vec3 SawBoxCentre() const;
  bool InAttack() const { return _inAttack; }

 protected:
  BehaviourTreeBuilder& AttackSequence(BehaviourTreeBuilder& builder) override;
  Task<> ShootTask() override;

 private:
  Task<> ChooseMeleeAttack();
  Task<> HeadPunchAttack();
  Task<> SawAttacking();

  Ref<CircularSawAnimator> _circularSawAnimator;
  Asset<SoundClip> _cutSound;
  std::string _particleName;
  float _sawDamage = 60;
  bool _inAttack = false;
};

}  // namespace cast
