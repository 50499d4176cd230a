#pragma once

// The screen head of a GlimbaCharacter, which is also a small flyer of its own: on the body it is a plain head part
// and its flyer mind sleeps; sent out, it cuts loose, turns its screen square, shows jet flames and dangling legs,
// flies the grid's path to the target, flashes it and comes back to hover at the neck. It has health of its own: a
// hit in flight costs the head alone, a hit on the body goes to both, and its death kills the body.

#include "characters/monster/monster_character_controller.h"
#include "engine/content/asset.h"
#include "engine/reactive/command.h"
#include "engine/tween/tween.h"
#include "units/flying/base_flying.h"

namespace engine {
class ParticleSystem;
class SoundClip;
}  // namespace engine

namespace cast {

class CharacterPart;
class GlimbaCharacter;
class GlimboFlashAttack;

class FlyingGlimbaHead final : public BaseFlying {
 public:
  // The mass of the head while it flies, so a knock in the air barely moves it.
  static constexpr float kFlightMass = 50;
  static constexpr float kTurnSeconds = 0.35f;
  static constexpr float kScreenSeconds = 2.5f;
  static constexpr float kTurnBackDelay = 0.25f;
  // The returning head joins the body once this close to the pelvis.
  static constexpr float kHomeDistance = 1;
  // How high over its target the head hovers to flash it.
  static constexpr float kHoverAbove = 1;

  void Describe(Fields& fields) override;
  void CreateStep() override;
  void DisableStep() override;

  void GetDamage(world::DamageArgs& args) override;
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Strong; }
  bool Disconnected() const;

  void DisconnectFly();
  void ReconnectFly();
  // Flies at `stunTarget`, flashes it (or loses it), and ends once the head is back within reach of the neck.
  Task<> KillTarget(BTreeTarget stunTarget);
  // Turns for home: the pelvis becomes the target, and the path ends at the neck.
  void MoveBack();
  NodeStatus CheckMoveBack();
  Task<> Screening();
  void PlayFx();
  void StopFX();

  world::Health& HeadHealth() { return _health; }
  bool OnlyMove() const { return _onlyMove; }
  int Screenings() const { return _screenings; }
  CharacterPart& Part() const { return *_part; }
  engine::SceneObject& Legs() const { return *_headLegs; }

 protected:
  void OnStart() override;
  void OnResetTarget() override;
  void OnDeath(const world::DamageArgs&) override {}
  BehaviourTreeBuilder& AttackSequence(BehaviourTreeBuilder& builder) override;
  BehaviourTreeBuilder& MoveToTreeTarget(BehaviourTreeBuilder& builder) override;

 private:
  // The grid's way round obstacles, then on to rest at `rest`; straight there when the grid has no way. The grid's
  // own paths stop a cell or two short, too far for a flash, and a way home must never fail.
  void PathTo(Vec3 rest, Vec3 closing);
  void PathHome();
  // Out to hover a little above the target.
  void PathOut();
  engine::Ref<GlimboFlashAttack> FlashAttack();

  Ref<CharacterPart> _part;
  Ref<SceneObject> _modelTransform;
  Ref<SceneObject> _headLegs;
  Asset<SoundClip> _onHitSound;
  std::string _onHitFXName;
  Ref<ParticleSystem> _flame1;
  Ref<ParticleSystem> _flame2;

  Command<> _screeningCommand;
  Command<> _moveBackCommand;
  bool _onlyMove = false;
  Ref<GlimbaCharacter> _glimba;
  Lifetime _compositeDisposable;
  float _cashedMass = 1;
  Quat _initHeadRotation{};
  // The mind's, which goes with the glimba.
  engine::Ref<GlimboFlashAttack> _flashAttack;
  BTreeTarget _cashedBtreeTarget;
  // How often each command has fired: a flight waits for the count to move on.
  int _screenings = 0;
  int _returns = 0;
  // This flight's screening is over, or its target was lost.
  bool _screened = false;
  ActivityHandle _screening;
  Tween _turn;
};

}  // namespace cast
