#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/ragdoll/muscle.h"
#include "engine/reactive/signal.h"
#include "engine/scene/layers.h"

namespace engine {

class PropSlot;

// Puppet: pinned to the animation. Unpinned: limp, as while dragged or knocked out. GetUp: rising from where it
// lies back into the animation.
enum class PuppetState { Puppet, Unpinned, GetUp };
enum class LyingOn { Back, Front };

// A short spell of extra strength or of immunity to blows, fading out over its seconds.
struct PuppetBoost {
  // 0..1: the share of every loosening that is ignored.
  float Immunity = 0;
  // Added to the muscle weight: 1 doubles it.
  float Strength = 0;
  float Seconds = 1;
  // No groups means the whole body.
  std::vector<MuscleGroup> Groups;

  void Describe(Fields& fields);
};

// An active ragdoll: a physical copy of about fifteen muscles that follows an animated copy of the same body (the
// target) with pins, which pull each body toward its bone, and muscles, which turn each joint toward the bone's
// angles. Both are described in content and built at the figure's scale s: masses and thresholds grow by s^3,
// torques by s^4, distances by s.
//
// The target's pose is read after inverse kinematics each frame and followed through the next frame's physics
// steps. A hard enough blow knocks the figure out (Unpinned); after the get-up delay it rises (GetUp), playing
// GetUpClip(), and goes back to Puppet. A killed puppet goes limp for good, comes to rest and sleeps.
class Puppet final : public Component {
 public:
  Puppet();
  ~Puppet() override;

  // 0..1. The pin weight pulls bodies to their bones; the muscle weight drives the joints.
  float PinWeight() const { return _pinWeight; }
  void SetPinWeight(float weight);
  float MuscleWeight() const { return _muscleWeight; }
  void SetMuscleWeight(float weight);

  const Property<PuppetState>& State() const { return _state; }
  // Unpinned set by the game (a drag) lasts until the game sets another state; Puppet from afar rises first.
  // Ignored once dead.
  void SetState(PuppetState state);
  bool IsAlive() const { return _alive; }
  // Drops every weight for good: the body goes limp, settles and sleeps.
  void Kill();

  // The state that the target's Animator plays while getting up, for the way the body lay (the puppet plays it);
  // empty when there is none, and then the body stays down.
  const std::string& GetUpClip() const;
  LyingOn Lying() const { return _lying; }
  // The clips to get up by, first used; the game may empty them.
  std::vector<std::string>& GetUpFromBack() { return _getUpFromBack; }
  std::vector<std::string>& GetUpFromFront() { return _getUpFromFront; }

  // Pelvis first, parents before children. Change their weights freely.
  std::span<Muscle> Muscles() { return _muscles; }
  std::span<const Muscle> Muscles() const { return _muscles; }
  Muscle& MuscleAt(int index) { return _muscles.at(index); }
  // -1 when the body is no muscle of this puppet.
  int MuscleIndexOf(const Rigidbody& body) const;
  int FirstMuscleIn(MuscleGroup group) const;
  // The root of the animated copy: the game walks and turns it.
  Ref<SceneObject> TargetRoot() const { return _targetRoot; }
  // The figure's size against the one its content describes.
  float Size() const { return _size; }
  // The prop slots found under the puppet, in tree order.
  std::span<const Ref<PropSlot>> PropSlots() const { return _propSlots; }

  // Loosens a muscle by `amount` (1 frees it), and the others by unpinFalloff for each joint between.
  void Unpin(int muscle, float amount);
  // Lets the muscle alone hang limp at the game's wish, whatever the weights say, or gives it back to them.
  void SetLimp(int muscle, bool limp) { _muscles.at(muscle).Unpinned = limp; }
  bool IsLimp(int muscle) const { return _muscles.at(muscle).Unpinned; }
  // A blow: loosens like Unpin, less any immunity, and pushes the muscle's body by `impulse` (Ns) at `point`.
  void Hit(int muscle, float unpin, Vec3 impulse, Vec3 point);
  void Boost(const PuppetBoost& boost);

  // Cuts the muscle's joint: it and every muscle below it go limp. Reconnect puts them back in their place at
  // rest beside the parent and joins them again.
  void Sever(int muscle);
  void Reconnect(int muscle);

  // Moves the target root there, and the bodies with it: onto their bones when `moveToTarget`, else as they lie
  // about it. Velocities are cleared.
  void Teleport(Vec3 position, Quat rotation, bool moveToTarget = true);

  // Lifts the whole figure as it lies until none of its bodies sinks below the ground under it, and returns how far.
  // A figure carried with its colliders off may hang into the floor; switched back on there, the solver would fling
  // it out and the jolt would hurt it.
  float LiftOutOfGround();

  // Manual: joint limits always hold. Otherwise they hold only while the figure is not pinned, so an animation or
  // aiming may take a joint anywhere.
  bool ManualAngularLimits() const { return _manualLimits; }
  void SetManualAngularLimits(bool manual);
  // How far (at scale 1) the pelvis or the chest may lie off its bone before the figure is knocked out.
  float KnockOutDistance() const { return _knockOutDistance; }
  void SetKnockOutDistance(float distance) { _knockOutDistance = distance; }
  // Ns (at scale 1) of a new contact that frees a muscle entirely; less loosens it in proportion.
  float CollisionResistance() const { return _collisionResistance; }
  void SetCollisionResistance(float impulse) { _collisionResistance = impulse; }
  // Whether a muscle freed by blows (looseness 1) also knocks the figure out once it lies too far off its bone.
  bool KnockOutUnpinnedMuscles() const { return _knockOutUnpinned; }
  void SetKnockOutUnpinnedMuscles(bool knockOut) { _knockOutUnpinned = knockOut; }
  LayerMask GroundLayers() const { return _groundLayers; }

  // Every muscle's new contacts, through its MuscleRelay.
  const Signal<const MuscleCollision&>& MuscleCollided() const { return _muscleCollided; }

  void Describe(Fields& fields) override;
  void CreateStep() override;
  void EnableStep() override;
  void DisableStep() override;
  void PhysicsStep() override;

 private:
  friend class MuscleRelay;
  struct Drive;
  struct Inside;

  void Build();
  void ReadTarget();
  // Whether the pins or muscles still pull toward the target: not once a corpse's muscles have faded.
  bool FollowsTarget() const;
  void DriveBodies(float subStep);
  // Turns each held prop with its pinned hand, after the pins of a solver step.
  void CarryProps();
  void CheckBalance(float step);
  // Alive, pinned, and every body near its bone and nearly still: such a figure holds in fewer solver rounds.
  bool StandsCalm() const;
  void BeginGetUp();
  void PlaceTargetToRise();
  void SettleCorpse(float step);
  void ApplyLimits();
  void Loosen(int muscle, float amount);
  void Relay(int muscle, const Collision& collision);
  Pose TargetPoseOf(int muscle) const;
  float GroundBelow(Vec3 point) const;
  // The height of the first ground within `reach` below the point, not counting the figure's own bodies.
  std::optional<float> GroundWithin(Vec3 point, float reach) const;
  bool IsPinned() const;

  // Content.
  Ref<SceneObject> _targetRoot;
  std::vector<MuscleSettings> _settings;
  float _pinWeight = 1;
  float _muscleWeight = 1;
  float _knockOutDistance = 0.3f;
  float _collisionResistance = 100;
  // Contacts below this (Ns at scale 1) loosen nothing: footsteps, a body settling.
  float _collisionThreshold = 20;
  float _unpinFalloff = 0.75f;
  float _getUpDelay = 1;
  bool _knockOutUnpinned = false;
  bool _manualLimits = true;
  LayerMask _groundLayers = LayerMask::All();
  std::vector<std::string> _getUpFromBack{"GetUpFromBack"};
  std::vector<std::string> _getUpFromFront{"GetUpFromFront"};

  std::vector<Muscle> _muscles;
  std::vector<Ref<PropSlot>> _propSlots;
  Property<PuppetState> _state{PuppetState::Puppet};
  LyingOn _lying = LyingOn::Back;
  bool _alive = true;
  float _size = 1;
  Signal<const MuscleCollision&> _muscleCollided;
  std::unique_ptr<Inside> _inside;
};

}  // namespace engine
