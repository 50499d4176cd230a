#pragma once

// A blade that sticks. It sits on the blade's rigid body; when one of its stabbing colliders meets a target end-on,
// steeply and fast enough, the bounce is undone and a joint holds the blade to the target, letting it slide only
// along its own line, base to tip. The two stop touching, and a StabTracker follows the stab every physics step
// until the blade is pulled out or the target goes. Up to AllowedStabs objects at once, each once.

#include <memory>
#include <vector>

#include "combat/stabbing/stabbable.h"

namespace engine {
class ConfigurableJoint;
class Rigidbody;
}  // namespace engine

namespace cast {

class StabTracker;

class Stabber : public engine::Component, public engine::ICollisionListener {
 public:
  Stabber();
  ~Stabber() override;

  void Describe(engine::Fields& fields) override;
  void CreateStep() override;
  void StartStep() override;
  // A blade switched off or destroyed lets go of everything it held, and tells the targets.
  void DisableStep() override;
  void PhysicsStep() override;
  void CollisionEnter(const engine::Collision& collision) override;

  // Base to tip, in the world and in the blade body's space.
  engine::Vec3 StabLineWorld() const;
  engine::Vec3 StabLineLocal() const;
  float Length() const;
  bool IsStabbing() const { return !_trackers.empty(); }
  const StabberSettings& Settings() const { return *_settings; }
  const StabbableSettings& FallbackSettings() const { return *_fallbackSettings; }
  engine::Ref<engine::Rigidbody> Rigidbody() const { return _rigidbody; }
  const std::vector<engine::Ref<engine::SceneObject>>& StabbedObjects() const { return _stabbedObjects; }
  const std::vector<engine::Ref<Stabbable>>& StabbedStabbables() const { return _stabbedStabbables; }
  const std::vector<std::unique_ptr<StabTracker>>& Trackers() const { return _trackers; }
  bool ManuallyLocked() const { return _manuallyLocked; }

  // Holds every stab where it is, or lets them slide again; only while stabbing.
  void Lock();
  void Unlock();
  // Ends every stab at once, telling the targets only when `fireEvents` is set.
  void ForceUnstab(bool fireEvents);

  // Depth first, the colliders of `root` and below, leaving out every subtree that has a body other than `body`.
  static std::vector<engine::Ref<engine::Collider>> GetColliders(const engine::Rigidbody* body,
                                                                 const engine::SceneObject& root);

  const StabEvent& Stabbed() const { return _stabbed; }
  const StabEvents& UnStabbed() const { return _unStabbed; }
  const StabEvents& FullStabbed() const { return _fullStabbed; }

  engine::Ref<engine::SceneObject> Tip;
  engine::Ref<engine::SceneObject> Base;
  // Also stick into objects without a Stabbable, with FallbackSettings.
  bool StabAnything = false;
  bool IgnoreVelocityCheck = false;
  // A double-ended blade may enter base first and is tracked through the target.
  bool IsDualStabber = false;
  // The blade may pass right through: longer travel, and the exit is tracked.
  bool CanRunThrough = false;
  bool VerboseDebugging = false;
  bool LogFailedAngle = false;
  bool LogFailedVelocity = false;
  bool LogJointLock = false;
  bool LogJointUnlock = false;
  bool LogJointForce = false;
  float LogJointForceThreshold = 100;
  // Of the most recently updated stab.
  float Depth = 0;
  float DepthPercent = 0;

 protected:
  virtual void OnStabEnter(Stabbable* stabbable, const engine::Collision& collision,
                           const engine::ContactPoint& contact);
  virtual void OnStabExit(Stabbable* stabbable);
  virtual void OnFullStab(Stabbable* stabbable);
  // The sliding joint: linear x along the blade's line, the rest locked, anchored at `tip`.
  virtual engine::Ref<engine::ConfigurableJoint> SetupStabJoint(const StabbableSettings& settings,
                                                                engine::SceneObject& tip,
                                                                engine::Ref<engine::Rigidbody> otherBody);

 private:
  friend class StabTracker;

  bool TryStab(const engine::Collision& collision, const engine::ContactPoint& contact);
  void EndStab(StabTracker& tracker, bool fireEvents);
  void Forget(const StabTracker& tracker);

  engine::Asset<StabberSettings> _settings;
  engine::Asset<StabbableSettings> _fallbackSettings;
  std::vector<engine::Ref<engine::Collider>> _collidersToIgnore;
  std::vector<engine::Ref<engine::Collider>> _stabbingColliders;
  engine::Ref<engine::Rigidbody> _rigidbody;
  std::vector<std::unique_ptr<StabTracker>> _trackers;
  std::vector<StabTracker*> _cleanup;
  std::vector<engine::Ref<engine::SceneObject>> _stabbedObjects;
  std::vector<engine::Ref<Stabbable>> _stabbedStabbables;
  engine::Vec3 _velocity{};
  bool _manuallyLocked = false;
  bool _awake = false;
  StabEvent _stabbed;
  StabEvents _unStabbed;
  StabEvents _fullStabbed;
};

}  // namespace cast
