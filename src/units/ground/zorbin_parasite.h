#pragma once

// The parasite: a small ground unit on spider legs that runs at characters that can be infected, leaps at their
// heads and, on touching one, rides it and turns it to the units' side. A cure, on it or on its host, kills it; its
// body stays behind as a plain prop. It switches itself on at start and is never saved.

#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/content/asset.h"
#include "units/ground/gubba.h"
#include "world/damage/infection.h"

namespace engine {
class Animator;
class SoundClip;
}  // namespace engine

namespace cast {

class ZorbinParasite : public Gubba, public world::IInfectionSource {
 public:
  void Describe(Fields& fields) override;
  void CreateStep() override;
  void StartStep() override;

  bool CanSave() const override { return !ForceBlockSave && Gubba::CanSave(); }
  void GetDamage(world::DamageArgs& args) override;
  float DistanceCheck() const override;
  bool CharacterFilter(const Character& character) const override;
  bool IsActiveZorbin() const override;
  void TreeState(bool state) override;
  std::optional<world::ActionList> GetSelection() override;

  std::vector<Ref<Collider>> Colliders() const override { return _colliders; }
  SceneObject& Root() override { return Self(); }
  void OnCureInfection(Ref<world::ICureInfection> cure) override;

  // Takes the host; nothing when this parasite is dead or already rides one, or the host is taken.
  bool Infect(world::IInfected& infected, bool enableSound);
  // The parasite's solid colliders, gathered again.
  void InitColliders();
  // Takes the first host not yet infected that touches the parasite.
  void Check(size_t bufferSize);
  bool InfectedSomeOne() const { return _infectedSomeOne; }
  bool InDanger() const { return _inDanger; }

  bool ForceBlockSave = false;

 protected:
  void OnDied() override;
  BehaviourTree GenerateTree() override;
  BehaviourTreeBuilder& OnCloseToTarget(BehaviourTreeBuilder& builder) override;
  BehaviourTreeBuilder& GetMovement(BehaviourTreeBuilder& builder) override;
  Task<> AwaitNewCharacter() override;
  Ref<SceneObject> HuntPoint(Character& character) const override;
  void UpdateRotation() override;

 private:
  NodeStatus MoveForward();
  bool IsBlock();
  Task<> MoveBack();
  Task<> SelectJump();
  Task<> Jump(float upForce, float forwardForce);
  Task<> ClimbOnTitan();
  Task<> FindInfectPoint();
  void SetAnimatorBool(AnimatorId parameter, bool value);

  Ref<Animator> _animator;
  float _movementForce = 60;
  Asset<SoundClip> _infectSound;
  Ref<SceneObject> _spiderRoot;
  Ref<SceneObject> _gubbaRoot;
  std::vector<Ref<Collider>> _colliders;
  LayerMask _infectTriggerMask;
  float _lastCheckTime = 0;
  bool _infectedSomeOne = false;
  bool _onDangerOut = false;
  bool _inDanger = false;
};

}  // namespace cast
