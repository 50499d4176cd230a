#pragma once

// What a challenge level is built of besides the slingshot: the enemies, light ragdolls that stand in the level and
// count toward the win, and the breakable props, which count for nothing but come apart when hit hard enough.
//
// An enemy is defeated by any touch of the thrown character or of another ragdoll, by a hard enough blow elsewhere,
// by any touch on one of its upper joints, or by moving fast enough; it listens only from its first second on.
// Defeat is final: it goes limp, turns its dead colour and plays a death sound.

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/math/math.h"
#include "engine/physics/collision.h"
#include "engine/reactive/signal.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class AudioSource;
class FixedJoint;
class Puppet;
class Rigidbody;
class SoundClip;
struct MuscleCollision;
}  // namespace engine

namespace frame {
class IAudioService;
class IVFXFactory;
}  // namespace frame

namespace modes::challenges {

using namespace engine;

class EnemyCharacter final : public Component {
 public:
  static constexpr float kImmuneSeconds = 1;
  static constexpr std::string_view kThrowCharTag = "ThrowChar";
  static constexpr std::string_view kRagdollLayer = "Ragdoll";

  void Describe(Fields& fields) override;
  void StartStep() override;
  void PhysicsStep() override;

  // The defeat; later calls do nothing.
  void DisablePuppet();
  bool IsDead() const { return _isDead; }
  // Whether its first second is over and it listens.
  bool IsActive() const { return static_cast<bool>(_pelvis); }
  // Once, at defeat.
  const Signal<>& OnEnemyDead() const { return _onEnemyDead; }
  const Ref<Puppet>& RagdollRig() const { return ragdollRig; }

 private:
  Task<> Activate();
  void OnMuscleCollided(const MuscleCollision& hit);

  Ref<Puppet> ragdollRig;
  // A plain impulse (Ns) for blows, and a squared speed of the pelvis.
  float _minImpulse = 60;
  // Every shape below these that wears `_liveColor` turns `_deadColor` at defeat; each enemy paints its own.
  std::vector<Ref<SceneObject>> _renderers;
  Color _liveColor;
  Color _deadColor;
  Ref<AudioSource> _source;
  std::vector<Asset<SoundClip>> _deathSounds;
  // The bodies of the muscles that any touch defeats.
  std::vector<Ref<Rigidbody>> _upperJoint;

  Signal<> _onEnemyDead;
  bool _isDead = false;
  Ref<Rigidbody> _pelvis;
};

// A thing of the level that a hit breaks. The level hands every listed one the scene's effects and sounds as it
// starts; one that was never set up breaks nothing and says so.
class IBreakable : public Interface {
 public:
  virtual void Break(Vec3 position) = 0;
  virtual void SetUp(frame::IVFXFactory& vfxFactory, frame::IAudioService& audioService) = 0;
};

// The thresholds of a kind of prop, shared by many. Both compare a squared relative speed of the collision.
class BreakableParams final : public DataAsset {
 public:
  void Describe(Fields& fields) override;

  // Hits by anything but the ground.
  float ImpulseForBreak = 40;
  // Hits on the ground, the layer "Environment".
  float ImpulseForFall = 80;
  // The effect pool's name; empty plays none.
  std::string BreakVfxPrefab;
  Asset<SoundClip> BreakAudio;
};

// A single prop that breaks through its own collisions, or when the thrown character reports a hit on it: it goes at
// once and is destroyed a tenth of a second later. An immortal one breaks only by the thrown character.
class BreakableMono final : public Component, public IBreakable, public ICollisionListener {
 public:
  static constexpr float kDestroyDelay = 0.1f;
  static constexpr std::string_view kEnvironmentLayer = "Environment";

  void Describe(Fields& fields) override;
  void Break(Vec3 position) override;
  void SetUp(frame::IVFXFactory& vfxFactory, frame::IAudioService& audioService) override;
  void CollisionEnter(const Collision& collision) override;

  bool IsBroken() const { return _isBroken; }
  bool IsImmortal() const { return _isImmortal; }

 private:
  Asset<BreakableParams> _params;
  float _forceMultiplayer = 1;
  bool _isImmortal = false;
  bool _isBroken = false;
  Ref<frame::IAudioService> _audioService;
  Ref<frame::IVFXFactory> _vfxFactory;
};

// A wall of bricks held by fixed joints: its first break loosens every joint, so the bricks come apart under the next
// load; later hits only spark and sound.
class WallBrickBreak final : public Component, public IBreakable {
 public:
  // What a loosened joint still holds, in N: less than a brick's weight.
  static constexpr float kLooseForce = 0.01f;

  void Describe(Fields& fields) override;
  void Break(Vec3 position) override;
  void SetUp(frame::IVFXFactory& vfxFactory, frame::IAudioService& audioService) override;

  bool IsBroken() const { return _isBroken; }
  // Bricks whose joint has given way.
  int LooseBricks() const;
  // A spark and a sound at the point, as a hit on a broken wall gives.
  void Spark(Vec3 position);

 private:
  void PlayEffect(Vec3 position);
  void PlaySound(Vec3 position);

  std::string _breakFxName;
  // Offsets from the wall's position, not turned, where the break's effects play.
  std::vector<Vec3> _fxPoints;
  std::vector<Ref<FixedJoint>> _fixedJoints;
  std::vector<Asset<SoundClip>> _clips;
  Ref<frame::IVFXFactory> _vfxFactory;
  Ref<frame::IAudioService> _audioService;
  bool _isBroken = false;
};

// On each brick of a wall: a hit on it breaks the wall, or sparks once the wall is broken.
class WallProvider final : public Component, public IBreakable {
 public:
  void Describe(Fields& fields) override;
  void Break(Vec3 position) override;
  // The wall's own set-up serves its bricks.
  void SetUp(frame::IVFXFactory&, frame::IAudioService&) override {}

 private:
  Ref<WallBrickBreak> _parent;
};

}  // namespace modes::challenges
