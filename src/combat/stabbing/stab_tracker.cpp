#include "combat/stabbing/stab_tracker.h"

#include "combat/stabbing/stabber.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "frame/utils/geometry.h"

namespace cast {

using namespace engine;

namespace {

// The designers' dampers are written in their own units; at this scale (to Ns/m) a 0.3 kg knife thrown at 8 m/s
// breaks the shell and stops about 6 cm in, and one at 12 m/s about 14 cm in.
constexpr float kDamperScale = 0.02f;
constexpr int kQuietSteps = 2;

// The nearest hit of the ray on this one collider.
std::optional<RaycastHit> RaycastOne(const Collider& collider, Vec3 origin, Vec3 direction, float distance) {
  for (RaycastHit& hit : RaycastAll({origin, direction}, distance)) {
    if (hit.Collider.Get() == &collider) return hit;
  }
  return std::nullopt;
}

}  // namespace

StabTracker::StabTracker(Stabber& stabber, Ref<cast::Stabbable> stabbable, Asset<StabbableSettings> settings,
                         Ref<ConfigurableJoint> joint, Ref<SceneObject> stabbedObject, Vec3 direction,
                         SceneObject& entryEnd, std::vector<Ref<Collider>> stabbedColliders)
    : _stabber(stabber),
      _stabbable(stabbable),
      _settings(std::move(settings)),
      _joint(joint),
      _stabbedObject(stabbedObject),
      _stabbedColliders(std::move(stabbedColliders)),
      _stabberLength(stabber.Length()) {
  _connectedBody = joint->ConnectedBody();
  _hasConnectedBody = static_cast<bool>(_connectedBody);
  _stabLocalPosition = joint->ConnectedAnchor();
  _stabDirectionLocal = Inverse(stabbedObject->Rotation()) * direction;
  _tip = &entryEnd;
  _base = &entryEnd == stabber.Tip.Get() ? stabber.Base : stabber.Tip;
  _unstabThreshold = stabber.Settings().UnstabThreshold;
  FindPoints();
  if (PassesThrough()) SearchExit(direction);
}

bool StabTracker::PassesThrough() const {
  return _stabber.IsDualStabber || _stabber.CanRunThrough || _settings->CanBeImpaled;
}

Vec3 StabTracker::StabDirection() const {
  return _stabbedObject ? _stabbedObject->Rotation() * _stabDirectionLocal : _stabDirectionLocal;
}

bool StabTracker::IsLocked() const { return _joint && _joint->Motion(0) == JointMotion::Locked; }

void StabTracker::FindPoints() {
  _entry =
      _hasConnectedBody && _connectedBody ? _connectedBody->Self().ToWorld(_stabLocalPosition) : _stabLocalPosition;
  _exit = _stabbedObject ? _stabbedObject->ToWorld(_stabExitLocalPosition) : _stabExitLocalPosition;
}

void StabTracker::SearchExit(Vec3 direction) {
  Vec3 exit = _entry;
  float best = 0;
  // Every ray starts beyond the far side and looks back toward the entry.
  Vec3 low(kInfinity), high(-kInfinity);
  for (const Ref<Collider>& collider : _stabbedColliders) {
    if (!collider) continue;
    // The far corners of each collider, found from the entry along the six axes.
    for (const Vec3& axis : {kRight, kUp, kForward}) {
      for (const float sign : {-1.0f, 1.0f}) {
        const Vec3 point = collider->ClosestPoint(_entry + axis * sign * 1000.0f);
        low = glm::min(low, point);
        high = glm::max(high, point);
      }
    }
  }
  const float reach = low.x <= high.x ? Length(high - low) : 0;
  const Vec3 unit = Normalized(direction);
  for (const Ref<Collider>& collider : _stabbedColliders) {
    if (!collider || reach <= 0) continue;
    const std::optional<RaycastHit> hit = RaycastOne(*collider, _entry + unit * reach, -unit, reach);
    if (hit && Length(hit->Point - _entry) > best) {
      exit = hit->Point;
      best = Length(hit->Point - _entry);
    }
  }
  _stabExitLocalPosition = _stabbedObject ? _stabbedObject->ToLocal(exit) : exit;
  FindPoints();
}

bool StabTracker::Update(float step) {
  if (!_stabbedObject || !_tip || !_base || (_hasConnectedBody && !_connectedBody)) return false;
  for (const Ref<Collider>& collider : _stabbedColliders) {
    // A collider that went while its object lives on ends the stab as a disabled one does.
    if (!collider || !collider->IsActiveAndEnabled()) return false;
  }
  FindPoints();
  _entryToTip = _tip->Position() - _entry;
  _exitToBase = _base->Position() - _exit;
  const Vec3 direction = StabDirection();
  _tipValid = Dot(_entryToTip, direction) > 0;
  _baseValid = -Dot(_exitToBase, direction) > 0;

  float depth = 0, fraction = 0;
  if (_settings->CanBeImpaled || _stabber.IsDualStabber) {
    const float span = std::min(Length(_exit - _entry), _stabberLength);
    const bool tipIn = IsCBetweenAB(_entry, _exit, _tip->Position());
    const bool baseIn = IsCBetweenAB(_entry, _exit, _base->Position());
    if (tipIn == baseIn) {
      depth = span;
      fraction = 1;
    } else {
      _hasEntered = true;
      depth = tipIn ? Length(_entryToTip) : Length(_exitToBase);
      fraction = span > 0 ? depth / span : depth / _stabberLength;
    }
  } else {
    depth = Length(_entryToTip);
    fraction = _stabberLength > 0 ? depth / _stabberLength : 0;
  }
  _stabber.Depth = depth;
  _stabber.DepthPercent = fraction;
  if (PulledOut(step)) return false;
  CheckFullStab(depth);
  SetFriction(depth, fraction);
  CheckLock(step);
  _previousDepth = depth;
  return true;
}

bool StabTracker::PulledOut(float step) {
  if (_stabbedTime < _stabber.Settings().UnstabDelay) {
    _stabbedTime += step;
    return false;
  }
  if (!_tipValid && Length(_entryToTip) > _unstabThreshold) return true;
  const Vec3 nearest = frame::FindNearestPointOnLine(_tip->Position(), _base->Position(), _entry);
  const float threshold = _stabber.Settings().PerpendicularThreshold;
  const float off = LengthSquared(nearest - _entry);
  if (off > threshold * threshold) {
    if (_stabber.VerboseDebugging) {
      LogInfo("{} -> {} unstabbed at d {}.", _stabber.Self().Name(), _stabbable ? _stabbable->Self().Name() : "",
              std::sqrt(off));
    }
    return true;
  }
  return (_stabber.IsDualStabber || _stabber.CanRunThrough) && !_baseValid && Length(_exitToBase) > _unstabThreshold;
}

void StabTracker::CheckFullStab(float depth) {
  if ((_stabber.IsDualStabber || _settings->CanBeImpaled) && !_hasEntered) return;
  if (!_canFullStab || !_tipValid) return;
  if (_hasFullStabbed) {
    if (_previousDepth > _settings->FullStabResetDepth && depth <= _settings->FullStabResetDepth) {
      _hasFullStabbed = false;
      if (_stabber.VerboseDebugging) LogInfo("{} ->  Full Stab Reset", _stabber.Self().Name());
    }
    return;
  }
  if (_previousDepth < _settings->FullStabDepth && depth >= _settings->FullStabDepth) {
    _hasFullStabbed = true;
    if (!_settings->ManyFullStabs) _canFullStab = false;
    _stabber.OnFullStab(_stabbable.Get());
  }
}

void StabTracker::SetFriction(float depth, float fraction) {
  float damper = _settings->OuterShellDamper;
  if (!_outerShellBreached && depth > _settings->OuterShellThickness) _outerShellBreached = true;
  if (_outerShellBreached) {
    damper = _settings->UseDamperCurve ? _settings->InnerDamperCurve.Evaluate(fraction) * _settings->Damper
                                       : _settings->Damper;
  }
  _slideDamper = damper * (1 - _stabber.Settings().Sharpness);
}

void StabTracker::SubStep(float step) { Slow(_slideDamper * kDamperScale, step); }

void StabTracker::Slow(float damper, float step) {
  // The sliding speed decays exponentially over each solver step; the blade is given the mean speed of the step, so
  // that it travels as far as it would, and no damper is too stiff for the step.
  const Ref<Rigidbody> blade = _stabber.Rigidbody();
  if (!blade || blade->IsKinematic() || IsLocked()) return;
  const Ref<Rigidbody> other = _connectedBody && !_connectedBody->IsKinematic() ? _connectedBody : Ref<Rigidbody>();
  const Vec3 axis = Normalized(_stabber.StabLineWorld());
  const float sliding = Dot(blade->Velocity() - (other ? other->Velocity() : Vec3()), axis);
  const float mass = other ? blade->Mass() * other->Mass() / (blade->Mass() + other->Mass()) : blade->Mass();
  const float decay = damper * step / mass;
  const float taken = decay > 0 ? sliding * (1 - (1 - std::exp(-decay)) / decay) : 0;
  blade->SetVelocity(blade->Velocity() - axis * (taken * mass / blade->Mass()));
  if (other) other->SetVelocity(other->Velocity() + axis * (taken * mass / other->Mass()));
}

void StabTracker::CheckLock(float step) {
  if (!_settings->CanLock || _stabber.ManuallyLocked() || !_joint) return;
  const Ref<Rigidbody> body = _stabber.Rigidbody();
  if (!IsLocked()) {
    // Speeds are taken against the flesh, which may itself be lurching. Going in, the blade locks once it goes no
    // deeper, so a body that staggers away from it cannot shake it out; pulled free, only once it is still again.
    const Ref<Rigidbody> flesh = _connectedBody;
    const Vec3 relative = body ? body->Velocity() - (flesh ? flesh->Velocity() : Vec3()) : Vec3();
    const float inward = Dot(relative, Normalized(StabDirection()));
    const bool still =
        _hasLocked ? LengthSquared(relative) < _settings->LockVelocitySquared() : inward < _settings->LockVelocity;
    if (still) {
      Lock();
      if (_stabber.LogJointLock) {
        LogInfo("Stabber locked: square mag {} < {}", LengthSquared(relative), _settings->LockVelocitySquared());
      }
    }
    return;
  }
  // The joint tells only its last solver step, and a finger's pull lands in the first: so the pull is also read
  // from the speed a drag has given the blade against the flesh, which the joint must take away.
  const Ref<Rigidbody> flesh = _connectedBody;
  const Vec3 relative = body ? body->Velocity() - (flesh ? flesh->Velocity() : Vec3()) : Vec3();
  const float pull = body && step > 0 ? body->Mass() * Length(relative) / step : 0;
  const float force = std::max(Length(_joint->CurrentForce()), pull);
  if (_stabber.LogJointForce && force > _stabber.LogJointForceThreshold) LogInfo("StabJoint CurrentForce: {}", force);
  // A finger pulls once a frame, and a frame may span two steps: only two quiet steps in a row end a pull.
  if (force * force <= _settings->UnlockForceSquared()) {
    if (++_quietSteps >= kQuietSteps) _lockTimer = 0;
    return;
  }
  _quietSteps = 0;
  _lockTimer += step;
  if (_lockTimer > _settings->LockTime) {
    Unlock();
    if (_stabber.LogJointUnlock) LogInfo("Stabber unlocked: {}", force * force);
  }
}

void StabTracker::Lock() {
  if (!_joint) return;
  FindPoints();
  SceneObject& body = _joint->Self();
  _joint->SetMotion(0, JointMotion::Locked);
  _joint->SetAnchor(body.ToLocal(_entry));
  _hasLocked = true;
  _lockTimer = 0;
  _quietSteps = 0;
}

void StabTracker::Unlock() {
  if (!_joint || !_tip) return;
  SceneObject& body = _joint->Self();
  _joint->SetMotion(0, JointMotion::Limited);
  _joint->SetAnchor(body.ToLocal(_tip->Position()));
  _lockTimer = 0;
}

bool StabTracker::IsCBetweenAB(Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 line = b - a;
  if (LengthSquared(line) == 0) return false;
  return Dot(c - a, line) > 0 && Dot(c - b, -line) > 0;
}

}  // namespace cast
