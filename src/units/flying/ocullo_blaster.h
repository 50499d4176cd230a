#pragma once

// The drone gunner: a one-eyed drone on spinning blades whose gun swings toward its target all the time and fires
// once the timer allows and the gun points within a few degrees of it. Hits ring and spark by the collider they
// strike, and some of them make it flinch.

#include <map>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "units/flying/base_flying.h"
#include "world/selection/selectable.h"

namespace engine {
class Animator;
class Collider;
class SoundClip;
}  // namespace engine

namespace cast {

class RangeWeapon;

class OculloBlaster final : public BaseFlying, public world::ISelectable, public world::IFreezeAcceptor {
 public:
  // The colliders a reaction covers and the kinds of hit it answers.
  struct ImpactSettings {
    std::vector<Ref<Collider>> Collider;
    world::HitType AcceptedTypes{};

    void Describe(Fields& fields);
  };
  // What a hit on those colliders sounds and looks like.
  struct FXSetting : ImpactSettings {
    std::string EffectName;
    Asset<SoundClip> Sound;

    void Describe(Fields& fields);
  };

  void Describe(Fields& fields) override;
  void EnableStep() override;
  void DisableStep() override;

  void GetDamage(world::DamageArgs& args) override;
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Strong; }
  std::optional<world::ActionList> SelectableActions() override { return world::ListOf(_selectable); }
  Ref<SceneObject> Transform() const override { return &Self(); }
  void Freeze(bool status) override { _isFrozen = status; }

  // The reaction for a hit: its collider's group, else the fallback.
  const FXSetting& GetFxSettings(const world::DamageArgs& args) const;
  // Where the gun points: the pivot's negative up axis.
  Vec3 GunDirection() const;
  bool IsFrozen() const { return _isFrozen; }
  const ShotTimer& Timer() const { return _shootTimer; }

 protected:
  void OnUpdate() override;
  void OnDeath(const world::DamageArgs&) override {}
  BehaviourTreeBuilder& AttackSequence(BehaviourTreeBuilder& builder) override;

 private:
  NodeStatus OnAttack();
  // Swings the gun a step toward `turn` applied to where it points now.
  void SlerpRotate(Quat turn);
  void RotateBlades();
  void InitFXOverrides();
  void TryEnableFX(const world::DamageArgs& args);
  void TryEnableAnimation(const world::DamageArgs& args);

  Ref<Animator> _oculloAnimator;
  Ref<RangeWeapon> _weapon;
  Ref<SceneObject> _gunPivot;
  float _bladesSpeed = 900;
  float _angleThreshold = 5;
  float _fireRate = 1;
  Ref<SceneObject> _bladesVisual;
  std::vector<FXSetting> _fxOverrides;
  FXSetting _fallback;
  ImpactSettings _animatorEvent;
  world::OwnedActions _selectable;

  // By the collider's id, slot and generation in one key.
  std::map<uint64_t, const FXSetting*> _fxOverridesDictionary;
  ShotTimer _shootTimer;
  bool _isFrozen = false;
};

}  // namespace cast
