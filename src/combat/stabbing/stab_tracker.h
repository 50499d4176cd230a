#pragma once

// One stab of a blade, from the contact that made it to the physics step that ends it. Each step it finds where
// the blade went in (and, passing through, where it comes out), how deep it is, whether it has been pulled out,
// whether it has reached full depth, how hard the flesh resists, and whether a still blade locks in place.

#include <vector>

#include "engine/content/asset.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class Collider;
class ConfigurableJoint;
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace cast {

class Stabbable;
class StabbableSettings;
class Stabber;

class StabTracker {
 public:
  // `entryEnd` is the blade end that went in first; `direction` the way it went, in the world.
  StabTracker(Stabber& stabber, engine::Ref<cast::Stabbable> stabbable, engine::Asset<StabbableSettings> settings,
              engine::Ref<engine::ConfigurableJoint> joint, engine::Ref<engine::SceneObject> stabbedObject,
              engine::Vec3 direction, engine::SceneObject& entryEnd,
              std::vector<engine::Ref<engine::Collider>> stabbedColliders);

  // One physics step of `step` seconds; false once the stab is over.
  bool Update(float step);
  // Before each solver step: the flesh drags on the sliding blade.
  void SubStep(float step);
  // Holds the blade at the entry point, or lets it slide again from where its entering end is.
  void Lock();
  void Unlock();
  bool IsLocked() const;

  engine::Ref<cast::Stabbable> Stabbable() const { return _stabbable; }
  const StabbableSettings& Settings() const { return *_settings; }
  engine::Ref<engine::ConfigurableJoint> Joint() const { return _joint; }
  engine::Ref<engine::SceneObject> StabbedObject() const { return _stabbedObject; }
  const std::vector<engine::Ref<engine::Collider>>& StabbedColliders() const { return _stabbedColliders; }
  engine::Vec3 StabEntryPosition() const { return _entry; }
  engine::Vec3 StabExitPosition() const { return _exit; }
  engine::Vec3 StabDirection() const;
  float Depth() const { return _previousDepth; }
  // The damper (in the settings' units) that the blade slides against now, sharpness taken off.
  float SlideDamper() const { return _slideDamper; }

  // Whether c lies strictly between the planes through a and b across the line from a to b.
  static bool IsCBetweenAB(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c);

 private:
  bool PassesThrough() const;
  void FindPoints();
  void SearchExit(engine::Vec3 direction);
  bool PulledOut(float step);
  void CheckFullStab(float depth);
  void SetFriction(float depth, float fraction);
  void Slow(float damper, float step);
  void CheckLock(float step);

  Stabber& _stabber;
  engine::Ref<cast::Stabbable> _stabbable;
  engine::Asset<StabbableSettings> _settings;
  engine::Ref<engine::ConfigurableJoint> _joint;
  engine::Ref<engine::SceneObject> _stabbedObject;
  std::vector<engine::Ref<engine::Collider>> _stabbedColliders;
  engine::Ref<engine::Rigidbody> _connectedBody;
  bool _hasConnectedBody = false;
  engine::Vec3 _entry{};
  engine::Vec3 _exit{};
  float _stabberLength = 0;
  bool _outerShellBreached = false;
  float _slideDamper = 0;
  float _previousDepth = 0;
  bool _canFullStab = true;
  bool _hasFullStabbed = false;
  engine::Vec3 _stabLocalPosition{};
  float _lockTimer = 0;
  int _quietSteps = 0;
  bool _hasLocked = false;
  float _stabbedTime = 0;
  engine::Vec3 _stabExitLocalPosition{};
  engine::Vec3 _stabDirectionLocal{};
  engine::Ref<engine::SceneObject> _tip;
  engine::Ref<engine::SceneObject> _base;
  float _unstabThreshold = 0;
  bool _hasEntered = false;
  engine::Vec3 _entryToTip{};
  engine::Vec3 _exitToBase{};
  bool _tipValid = false;
  bool _baseValid = false;
};

}  // namespace cast
