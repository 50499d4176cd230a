#pragma once

// The jet gunman: a ground unit's box on thrusters that does not hop. It hovers at a set height, flies the obstacle
// grid's paths toward its target, turns its gun pivot before each shot and bites titans half the time. Its body is
// bullet-proof (a hit-scan bullet only rings off it), stuns reach it only once its head is hurt enough, and pieces
// of it break off and fall as the head's health drops. The flying jet kinds build on it.

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "units/flying/flight.h"
#include "units/flying/grid_builder.h"
#include "units/ground/gubba.h"
#include "units/ground/health_attachment.h"

namespace engine {
class ParticleSystem;
class SoundClip;
}  // namespace engine

namespace cast {

class MorvoGubba : public Gubba {
 public:
  // Below this height a jet hunting a titan hovers, whatever its own float height.
  static constexpr float kTitanFloat = 2;

  void Describe(Fields& fields) override;
  void Inject(Scope& scope) override;
  void EnableStep() override;
  void StartStep() override;
  void FrameStep() override;
  void PhysicsStep() override;
  void DisableStep() override;

  void GetDamage(world::DamageArgs& args) override;
  void Stun(float power, world::StunType type) override;

  // How near it comes before it attacks: its shooting range, or 3.6 against a titan.
  virtual float DistCheck() const;
  // To the target across the ground plane (x and z), squared; 0 without a target.
  virtual float SqrDistToTargetOnPlane() const;

  const FlightPath& Flight() const { return _flight; }
  float CurrentSpeed() const { return _currSpeed; }
  size_t PiecesLeft() const { return _healthAttachments.size(); }

 protected:
  void OnDied() override;
  BehaviourTree GenerateTree() override;
  NodeStatus Shoot() override;
  NodeStatus MoveToTarget() override;
  // The close-range attacks: a titan is bitten half the time, anyone else shot.
  virtual BehaviourTreeBuilder& AttackSequence(BehaviourTreeBuilder& builder);

  bool IsTitanTarget() const;

  float _meleeExtend = 2.3f;
  float _meleeOffset = 2;
  float _speed = 30;

 private:
  void Float();
  void MovePath();
  void CheckDropParts();
  Task<> SmoothThrustParticle(bool flying);

  Ref<SceneObject> _gunPivot;
  float _floatHight = 3;
  float _screenStunThreshold = 0.5f;
  float _soundStunThreshold = 0.5f;
  std::vector<HealthAttachment> _healthAttachments;
  std::vector<Ref<ParticleSystem>> _thrustersOn;
  std::vector<Ref<ParticleSystem>> _thrustersOff;
  std::string _effectName;
  Asset<SoundClip> _onMetalHit;
  bool _flightDisable = false;

  Ref<GridBuilder> _gridBuilder;
  // Keeps the grid scanning while this jet is enabled.
  GridBuilder::Lease _gridLease;
  Hovering _hover;
  FlightPath _flight;
  float _currSpeed = 0;
  float _resetTargetCooldown = 0;
};

}  // namespace cast
