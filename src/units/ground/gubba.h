#pragma once

// The base of every ground unit: a painted box that hops toward the closest character and pops its head out to
// sing, shoot, bite or eat the gun that hurt it. Only the head can be hurt, and its death is the unit's. The box
// faces its local -x, tips only in the play plane, and does nothing while a plunger sticks to it or an explosive
// lies near. Its AI is a behaviour tree built once at start and ticked every frame; the kinds replace parts of it.

#include <functional>
#include <vector>

#include "engine/ai/behaviour_tree.h"
#include "engine/scene/layers.h"
#include "units/ground/snapable.h"
#include "world/damage/stun.h"
#include "world/objects/abstract_object.h"
#include "world/objects/ai_switch.h"
#include "world/selection/selectable.h"

namespace engine {
class Rigidbody;
struct Ray;
}  // namespace engine

namespace frame {
class IUiSettingsService;
}

namespace cast {

using namespace engine;

class Character;
class RangeWeapon;
class ZorbinHead;

class Gubba : public world::AbstractObject,
              public world::ISelectable,
              public world::IStunable,
              public world::IAiSwitch,
              public world::IRotateActionAcceptor,
              public ISnapable {
 public:
  Gubba();
  void Describe(Fields& fields) override;
  void Inject(Scope& scope) override;
  void EnableStep() override;
  void StartStep() override;
  void FrameStep() override;
  void DisableStep() override;
  void DestroyStep() override;

  // The unit's health is its head's.
  const world::IHealth& Health() const override;
  void GetDamage(world::DamageArgs& args) override;
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Strong; }

  std::optional<world::ActionList> SelectableActions() override { return GetSelection(); }
  std::optional<world::ActionList> PeekActions() override { return world::ListOf(_selectable); }
  Ref<SceneObject> Transform() const override { return &Self(); }
  bool IsStunned() const override { return _isStunned; }
  void Stun(float power, world::StunType type) override;
  bool IsAiEnabled() const override { return IsEnabled; }
  void SetAiEnabled(bool enabled) override { TreeState(enabled); }
  void Snap() override;
  void UnSnap() override;
  // The rotate action turned the unit half round: it keeps the new facing.
  void AcceptRotate(bool status) override;

  virtual void TreeState(bool state) { IsEnabled = state; }
  // Asks for the song too, which the tree plays once it has no target.
  virtual std::optional<world::ActionList> GetSelection();
  // Alive, not stunned and switched on.
  virtual bool IsActiveZorbin() const;
  // How near it must be to attack: close for a monster, its shooting range for anyone else.
  virtual float DistanceCheck() const;
  // Who may be hunted: the living, with colliders on, not of the units' own side.
  virtual bool CharacterFilter(const Character& character) const;

  ZorbinHead& Head() const { return *_head; }
  Ref<Character> CurrentClosest() const { return _currentClosest; }
  Ref<SceneObject> Target() const { return _target; }
  Vec3 CurrentDirection() const { return _currentDirection; }
  // Facing the play plane's left or right: the negative of the unit's right axis.
  Vec3 Forward() const;
  float DistanceToTarget() const;
  Vec3 DirToTarget() const;
  void ResetTarget();
  // Hunts `character`, aiming at `aimAt`, until it dies.
  void Hunt(Character& character, Ref<SceneObject> aimAt);
  bool OnGround();
  bool IsBlocked();
  bool IsPlunged() const { return _isPlunged; }
  bool IsDunger() const { return _isDunger; }
  bool IsTakingOver() const { return _isTakeOver; }
  bool WantsMusic() const { return _playMusic; }
  bool InDanger() const { return _inDanger; }
  bool IsSinging() const { return _playingZorbin; }
  float AdditionalJumpForce() const { return _additionalJumpForce; }
  const BehaviourTree& Tree() const { return _tree; }

  bool IsEnabled = false;

 protected:
  // Seconds a unit sings with its head out before it goes in again; the song plays on to its end.
  static constexpr float kSong = 2.9f;
  // Squared distance within which an explosive drives the head in.
  static constexpr float kExplosiveDanger = 6;
  // Whether an explosive of the yard lies that near.
  bool ExplosiveNear() const;

  // For the kinds' own deaths: drop parts, loosen bodies.
  virtual void OnDied() {}
  virtual BehaviourTree GenerateTree();
  virtual BehaviourTreeBuilder& OnCloseToTarget(BehaviourTreeBuilder& builder);
  virtual BehaviourTreeBuilder& GetMovement(BehaviourTreeBuilder& builder);
  virtual Task<> AwaitNewCharacter();
  virtual Task<> ShootTask();
  virtual NodeStatus Shoot();
  virtual NodeStatus GetClosestCharacter();
  // What the hunt aims at once `character` is picked: the body of a titan or of a figure without muscles, else the
  // first muscle's bone.
  virtual Ref<SceneObject> HuntPoint(Character& character) const;
  virtual void OnTargetDied();
  virtual NodeStatus MoveToTarget();
  virtual void UpdateRotation();

  // The tree's pieces, which the kinds put together in their own orders (gubba_tree.cpp).
  using TaskFactory = std::function<Task<>()>;
  // What heavy damage with no gun to blame does: duck a second, only forget it, or duck and then ask for a song.
  enum class HurtReaction { Duck, Shrug, DuckThenSing };
  BehaviourTreeBuilder& StandUp(BehaviourTreeBuilder& builder);
  BehaviourTreeBuilder& TurnToWantedSide(BehaviourTreeBuilder& builder);
  // With `evenWithTarget` the gun to blame becomes the target whatever is hunted.
  BehaviourTreeBuilder& OnHeavyDamage(BehaviourTreeBuilder& builder, HurtReaction reaction = HurtReaction::Duck,
                                      bool evenWithTarget = false);
  BehaviourTreeBuilder& SongOnRequest(BehaviourTreeBuilder& builder, TaskFactory song);
  BehaviourTreeBuilder& FindTarget(BehaviourTreeBuilder& builder, TaskFactory await);
  BehaviourTreeBuilder& DuckWithoutTarget(BehaviourTreeBuilder& builder);
  BehaviourTreeBuilder& IdleWithoutTarget(BehaviourTreeBuilder& builder, std::function<void()> idle);
  BehaviourTreeBuilder& ChaseOrAttack(BehaviourTreeBuilder& builder);
  BehaviourTreeBuilder& RotateTowardTarget(BehaviourTreeBuilder& builder);
  // Hops toward a target while `far` holds, shooting its way past a block; the head stays as it is.
  BehaviourTreeBuilder& HopWhileFar(BehaviourTreeBuilder& builder, std::function<bool()> far);
  BehaviourTreeBuilder& BackOffWhenBlocked(BehaviourTreeBuilder& builder, bool duckAfter = true);
  BehaviourTreeBuilder& EatGunInReach(BehaviourTreeBuilder& builder);
  // Bites, and rests a second, while `when` holds as the branch is entered.
  BehaviourTreeBuilder& BiteWhen(BehaviourTreeBuilder& builder, std::function<bool()> when);
  BehaviourTreeBuilder& ShootWhenDue(BehaviourTreeBuilder& builder);
  // Near an explosive the tick stops here with the head going in.
  BehaviourTreeBuilder& HideHeadInDanger(BehaviourTreeBuilder& builder);
  // Brings the head out on every tick that gets this far.
  BehaviourTreeBuilder& KeepHeadOut(BehaviourTreeBuilder& builder);
  // The gunners' opening, up to the hunt: the root repeats while the head lives; the unit stands up, turns to its
  // side, hides from explosives with its head out otherwise, answers heavy damage by `reaction` and sings its
  // victory song when asked. The root is left open for the hunt.
  BehaviourTreeBuilder& GunnerOpening(BehaviourTreeBuilder& builder, HurtReaction reaction);

  // The fighting kinds' kit (gubba_kit.cpp). Twice a second: is an explosive near? Once it is gone, the head comes
  // out again. With `onlyWhileEnabled` a switched-off unit keeps its last answer.
  Task<> ObserveDangerous(bool onlyWhileEnabled);
  // After the hunted character died with no living body left, the victory song; then a second's wait.
  Task<> CheckHasTarget(bool idleAfterSong);
  // Head out, the tune and its bow for four seconds, then back to rest if asked. Singing lasts as long as this.
  Task<> SingVictory(bool idleAfter);
  // Back to rest, unless a song is under way.
  void SetIdleUnlessSinging();
  // The fan of rays in front: each ray turns one step more than the last, so they lie 0, 1, 3, 6 steps from forward.
  // `visit` is given each ray in turn and returns true to end the fan.
  void CastFan(const std::function<bool(const Ray&)>& visit) const;
  // Walking: velocity along `direction` scaled by the frame, the vertical part kept.
  void WalkAlong(Vec3 direction, float speed);
  // Walks backwards for `seconds`, then stands a moment.
  Task<> BackOff(float seconds, float speed);

  Task<> HideHead();
  Task<> ShowHead();
  Task<> PlayZorbin();
  Task<> MeleeAttack();
  Task<> TakeOverGun();
  NodeStatus RotateToTarget();
  NodeStatus CheckAround();
  NodeStatus ShootingTimer();
  Task<> StunCd(float power);

  Ref<Rigidbody> _rigidbody;
  Ref<ZorbinHead> _head;
  Ref<RangeWeapon> _weapon;
  Ref<world::ISandboxRepository> _sandboxRepository;
  Ref<frame::IUiSettingsService> _uiSettingsService;
  world::OwnedActions _selectable;
  BehaviourTree _tree;

  float _timer = 0;
  float _fireRate = 1;
  float _shootingRange = 6;
  float _meleeDamage = 30;
  float _forwardJumpForce = 250;
  float _upJumpForce = 450;
  std::vector<Vec3> _offsetPoints;
  std::vector<float> _offsetAngles;
  float _rotateValue = 4;
  int _rayCount = 5;
  float _rayLength = 1;
  Vec3 _offset{0};
  LayerMask _layerMask = LayerMask::All();
  Vec3 _shootOffset{0};

  Ref<Character> _currentClosest;
  Ref<SceneObject> _target;
  float _lastDistance = 0;
  bool _onGround = false;
  LayerMask _groundMask;
  int _blockCount = 0;
  float _additionalJumpForce = 0;
  Ref<SceneObject> _blockTarget;
  bool _playMusic = false;
  bool _rotating = false;
  Vec3 _currentDirection{-1, 0, 0};
  bool _isTakeOver = false;
  bool _isStunned = false;
  bool _isPlunged = false;
  bool _isDunger = false;
  Vec3 _tongueDefaultPos{0};
  // The fighting kinds' state: the hunted one died, an explosive is near (and was, until the head came out again),
  // a victory song is under way.
  bool _danceAfterKill = false;
  bool _inDanger = false;
  bool _onDangerOut = false;
  bool _playingZorbin = false;

 private:
  void OnDied(const world::DamageArgs& args);
  Task<> ObservePlunger();
  // Where the tongue rests, in the head's own space, so that it stays put however the unit has moved.
  Vec3 _tongueRestLocal{0};

  // Subscriptions to the head's death; the target's death lives in `_targetDeath`.
  Lifetime _compositeDisposable;
  Lifetime _targetDeath;
};

}  // namespace cast
