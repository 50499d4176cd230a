/*
 * Turns a fast, well-aligned contact into a stab and looks after it until it ends. CollisionEnter
 * tries the contacts, and TryStab picks the target and its settings, restores the speeds from
 * before the bounce, adds a sliding joint, switches off collisions between the two sides and
 * creates a StabTracker. PhysicsStep then updates the trackers and takes down each stab whose
 * tracker reports it over. The lists of objects, targets and trackers describe the same stabs and
 * must change together.
 */
#include "combat/stabbing/stabber.h"

#include <fmt/format.h>

#include "combat/stabbing/stab_tracker.h"
#include "engine/content/fields.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "frame/utils/geometry.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(Stabber);

namespace {

// Extra travel for blades that may come out the far side.
constexpr float kRunThroughTravel = 0.3f;

std::string NameOf(const Ref<Stabbable>& stabbable) { return stabbable ? stabbable->Self().Name() : std::string(); }

bool Holds(const std::vector<Ref<Collider>>& colliders, const Collider& collider) {
  return std::ranges::any_of(colliders, [&](const Ref<Collider>& held) { return held.Get() == &collider; });
}

// Switches collisions for each pair of the two lists; either side may hold colliders that have
// since been destroyed, so empty entries are skipped.
void SetIgnoring(const std::vector<Ref<Collider>>& stabbed, const std::vector<Ref<Collider>>& blade, bool ignore) {
  for (const Ref<Collider>& target : stabbed) {
    if (!target) continue;
    for (const Ref<Collider>& own : blade) {
      if (own) IgnoreCollision(*own, *target, ignore);
    }
  }
}

}  // namespace

// Constructor and destructor are defined here because destroying the tracker list needs the
// complete StabTracker type.
Stabber::Stabber() = default;
Stabber::~Stabber() = default;

void Stabber::Describe(Fields& fields) {
  REQUIRED_FIELD(Tip);
  REQUIRED_FIELD(Base);
  fields("Settings", _settings);
  FIELD(StabAnything);
  FIELD(IgnoreVelocityCheck);
  fields("FallbackSettings", _fallbackSettings);
  FIELD(IsDualStabber);
  FIELD(CanRunThrough);
  fields("CollidersToIgnore", _collidersToIgnore);
  fields.Required("StabbingColliders", _stabbingColliders);
  FIELD(VerboseDebugging);
  FIELD(LogFailedAngle);
  FIELD(LogFailedVelocity);
  FIELD(LogJointLock);
  FIELD(LogJointUnlock);
  FIELD(LogJointForce);
  FIELD(LogJointForceThreshold);
}

void Stabber::CreateStep() {
  if (!_settings) _settings = std::make_shared<StabberSettings>();
  if (!_fallbackSettings) _fallbackSettings = std::make_shared<StabbableSettings>();
  _stabbedObjects.reserve(_settings->AllowedStabs);
  _stabbedStabbables.reserve(_settings->AllowedStabs);
  _trackers.reserve(_settings->AllowedStabs);
  _cleanup.reserve(_settings->AllowedStabs);
}

void Stabber::StartStep() {
  _rigidbody = Self().Get<engine::Rigidbody>();
  // With no list in the data, all colliders under the blade's object pass through whatever it is
  // stuck in.
  if (_collidersToIgnore.empty()) _collidersToIgnore = Self().GetAllInChildren<Collider>();
  // The previous velocity starts as the present one, so the first stab does not fling the blade.
  if (_rigidbody) _velocity = _rigidbody->Velocity();
  // Drag is applied before each solver step, not once per physics step, using the damper that the
  // last Update left in the tracker.
  SystemOf<PhysicsWorld>().BeforeSubStep().Subscribe(*this, [this](float step) {
    for (const std::unique_ptr<StabTracker>& tracker : _trackers) tracker->SubStep(step);
  });
  // Until this is set, CollisionEnter ignores contacts, since the body and the velocity are not
  // yet known.
  _awake = true;
}

void Stabber::DisableStep() { ForceUnstab(true); }

Vec3 Stabber::StabLineWorld() const { return Tip->Position() - Base->Position(); }

// The joint is added to the body's object, so its axis has to be given in that object's space,
// which may differ from the blade's own.
Vec3 Stabber::StabLineLocal() const {
  const SceneObject& body = _rigidbody ? _rigidbody->Self() : Self();
  return body.ToLocal(Tip->Position()) - body.ToLocal(Base->Position());
}

float Stabber::Length() const { return engine::Length(StabLineWorld()); }

void Stabber::CollisionEnter(const Collision& collision) {
  if (!_awake || !IsActiveAndEnabled() || collision.Contacts.empty()) return;
  if (static_cast<int>(_trackers.size()) >= _settings->AllowedStabs) return;
  for (const ContactPoint& contact : collision.Contacts) {
    // The first contact that sticks ends the search, so one collision makes at most one stab.
    if (TryStab(collision, contact)) return;
    // A disabled target ends the test for the whole collision.
    if (collision.Other) {
      const Ref<Stabbable> target = collision.Other->Self().Get<Stabbable>();
      if (target && !target->IsEnabled()) return;
    }
  }
}

// Every refusal comes before the first change of state, so a false return leaves speeds, joints
// and lists untouched.
bool Stabber::TryStab(const Collision& collision, const ContactPoint& contact) {
  if (!collision.This || !collision.Other || !Holds(_stabbingColliders, *collision.This)) return false;
  SceneObject& otherObject = collision.Other->Self();
  if (otherObject.Get<NotStabbable>()) return false;
  const Ref<engine::Rigidbody> otherBody = collision.Other->AttachedRigidbody();
  // A collider's own Stabbable wins; otherwise the whole body is the target, so two colliders of
  // one body count as the same object.
  const Ref<SceneObject> stabbed =
      otherObject.Get<cast::Stabbable>() || !otherBody ? Ref<SceneObject>(&otherObject) : &otherBody->Self();
  // An object already stabbed by this blade cannot be stabbed again until its tracker is
  // forgotten.
  if (std::ranges::find(_stabbedObjects, stabbed) != _stabbedObjects.end()) return false;

  const Ref<cast::Stabbable> target = stabbed->Get<cast::Stabbable>();
  Asset<StabbableSettings> settings;
  if (target) {
    if (!target->IsEnabled()) {
      if (VerboseDebugging) LogInfo("{} stabbable disabled.", stabbed->Name());
      return false;
    }
    settings = target->_settings;
  } else {
    // NotStabbable is asked again because the target may be the body's object and not the
    // collider's.
    if (!StabAnything || stabbed->Get<NotStabbable>()) return false;
    settings = _fallbackSettings;
  }

  Vec3 direction = Normalized(StabLineWorld());
  SceneObject* entryEnd = Tip.Get();
  // A blade pointing straight down onto a floor whose normal is up gives 1; tilted 60 degrees from
  // that it gives 0.5, which still meets the default threshold.
  const float alignment = -Dot(direction, contact.Normal);
  if (alignment < _settings->AngleThreshold) {
    const bool nearerBase =
        LengthSquared(contact.Point - Tip->Position()) >= LengthSquared(contact.Point - Base->Position());
    // Going in base first, the blade line points away from the surface: an alignment of -0.9 fails
    // the first test, but 0.9 passes here, and the direction is flipped to match.
    if (IsDualStabber && nearerBase && -alignment >= _settings->AngleThreshold) {
      entryEnd = Base.Get();
      direction = -direction;
    } else {
      if (LogFailedAngle) LogInfo("stab failed dot product {}", alignment);
      return false;
    }
  }
  const float speed = engine::Length(collision.RelativeVelocity);
  if (!IgnoreVelocityCheck && speed < settings->RequiredVelocity) {
    if (LogFailedVelocity) LogInfo("stab failed velocity : {}", speed);
    return false;
  }

  // Undo the bounce: the blade goes on into the body, and the body keeps its own way.
  if (_rigidbody && !_rigidbody->IsKinematic()) _rigidbody->SetVelocity(_velocity);
  // Only a Stabbable measures its velocity, so the body of a plain object keeps what the collision
  // gave it.
  if (target && otherBody && !otherBody->IsKinematic()) otherBody->SetVelocity(target->Velocity());

  // The joint must be complete before the tracker is made, as the tracker reads its connected body
  // and anchor to place the entry point.
  const Ref<ConfigurableJoint> joint = SetupStabJoint(*settings, *entryEnd, otherBody);
  _stabbedObjects.push_back(stabbed);
  if (target) _stabbedStabbables.push_back(target);

  std::vector<Ref<Collider>> stabbedColliders;
  if (target) {
    // The tracker keeps this copy, so the pairs switched back at the end are the ones switched off
    // here, even if the target refreshes its list meanwhile.
    stabbedColliders = target->Ignorecolliders();
  } else {
    for (const Ref<Collider>& collider : GetColliders(otherBody.Get(), otherBody ? otherBody->Self() : *stabbed)) {
      if (!collider->IsTrigger()) stabbedColliders.push_back(collider);
    }
  }
  SetIgnoring(stabbedColliders, _stabbingColliders, true);
  SetIgnoring(stabbedColliders, _collidersToIgnore, true);

  _trackers.push_back(std::make_unique<StabTracker>(*this, target, settings, joint, stabbed, direction, *entryEnd,
                                                    std::move(stabbedColliders)));
  // Handlers run last and so find the joint, the ignored pairs and the tracker in place.
  OnStabEnter(target.Get(), collision, contact);
  return true;
}

Ref<ConfigurableJoint> Stabber::SetupStabJoint(const StabbableSettings& settings, SceneObject& tip,
                                               Ref<engine::Rigidbody> otherBody) {
  SceneObject& body = _rigidbody ? _rigidbody->Self() : Self();
  const Ref<ConfigurableJoint> joint = body.Add<ConfigurableJoint>();
  const Vec3 line = Normalized(StabLineLocal());
  joint->SetAxes(line, frame::OrthogonalVector(line));
  // With the other five axes locked, the blade can only slide along its own line, which is axis 0.
  for (int axis = 1; axis < 6; ++axis) joint->SetMotion(axis, JointMotion::Locked);
  joint->SetMotion(0, JointMotion::Limited);
  joint->SetAnchor(body.ToLocal(tip.Position()));
  float travel = Length();
  // A 0.2 m blade that may run through gets 0.5 m of travel; a depth limit in the settings
  // replaces the whole sum.
  if (IsDualStabber || CanRunThrough) travel += kRunThroughTravel;
  joint->SetLinearLimit(settings.LimitStabDepth ? settings.StabDepthLimit : travel);
  joint->SetConnectedBody(otherBody);
  // Both anchors start at the entering end, so the slide begins at zero; without a body the
  // connected anchor is a point in the world.
  joint->SetConnectedAnchor(otherBody ? otherBody->Self().ToLocal(tip.Position()) : tip.Position());
  return joint;
}

void Stabber::PhysicsStep() {
  // TryStab gives this velocity back to the blade after a contact has bounced it.
  if (_rigidbody) _velocity = _rigidbody->Velocity();
  const float step = Time().PhysicsStep();
  // A handler may end every stab (ForceUnstab), so the list is walked by index.
  for (size_t i = 0; i < _trackers.size(); ++i) {
    StabTracker& tracker = *_trackers[i];
    if (tracker.Update(step)) continue;
    // Queued before EndStab, so that a ForceUnstab from a handler clears this pointer together
    // with the tracker it points to.
    _cleanup.push_back(&tracker);
    EndStab(tracker, true);
  }
  // Removal waits until the walk is over, because erasing during it would shift the indices.
  for (StabTracker* tracker : _cleanup) Forget(*tracker);
  std::erase_if(_stabbedStabbables, [](const Ref<Stabbable>& target) { return !target; });
  _cleanup.clear();
}

void Stabber::EndStab(StabTracker& tracker, bool fireEvents) {
  if (const Ref<ConfigurableJoint> joint = tracker.Joint()) {
    joint->SetEnabled(false);
    joint->Self().Remove(*joint);
  }
  // Collisions are switched back on before the exit handlers run.
  SetIgnoring(tracker.StabbedColliders(), _stabbingColliders, false);
  SetIgnoring(tracker.StabbedColliders(), _collidersToIgnore, false);
  if (fireEvents) OnStabExit(tracker.Stabbable().Get());
}

void Stabber::Forget(const StabTracker& tracker) {
  std::erase(_stabbedObjects, tracker.StabbedObject());
  if (tracker.Stabbable()) std::erase(_stabbedStabbables, tracker.Stabbable());
  std::erase_if(_stabbedObjects, [](const Ref<SceneObject>& object) { return !object; });
  // This erase destroys the tracker that the parameter refers to, so it has to stay last.
  std::erase_if(_trackers, [&](const std::unique_ptr<StabTracker>& held) { return held.get() == &tracker; });
}

void Stabber::ForceUnstab(bool fireEvents) {
  // Ending a stab may end others through the handlers, so take the list first.
  std::vector<std::unique_ptr<StabTracker>> ending = std::move(_trackers);
  // The member list is empty before any handler runs, so a nested ForceUnstab finds nothing to end
  // twice.
  _trackers.clear();
  _cleanup.clear();
  for (const std::unique_ptr<StabTracker>& tracker : ending) EndStab(*tracker, fireEvents);
  _stabbedObjects.clear();
  _stabbedStabbables.clear();
}

void Stabber::Lock() {
  if (_trackers.empty()) return;
  for (const std::unique_ptr<StabTracker>& tracker : _trackers) tracker->Lock();
  // While this is set, the trackers skip their own locking check, so no pull frees the blade.
  _manuallyLocked = true;
}

void Stabber::Unlock() {
  if (_trackers.empty()) return;
  for (const std::unique_ptr<StabTracker>& tracker : _trackers) tracker->Unlock();
  // The trackers decide again from here on, and may lock a still blade at their next update if its
  // settings allow it.
  _manuallyLocked = false;
}

std::vector<Ref<Collider>> Stabber::GetColliders(const engine::Rigidbody* body, const SceneObject& root) {
  std::vector<Ref<Collider>> found;
  const auto visit = [&](const auto& self, const SceneObject& object) -> void {
    const Ref<engine::Rigidbody> own = object.Get<engine::Rigidbody>();
    // An object with a different body is skipped with its whole subtree; when `body` is null, that
    // means any object with a body. Triggers are included, so callers filter them.
    if (own && own.Get() != body) return;
    for (const Ref<Collider>& collider : object.GetAll<Collider>()) found.push_back(collider);
    for (SceneObject* child : object.Children()) self(self, *child);
  };
  visit(visit, root);
  return found;
}

void Stabber::OnStabEnter(Stabbable* stabbable, const Collision& collision, const ContactPoint& contact) {
  const Ref<cast::Stabbable> target = stabbable;
  _stabbed.Emit(StabArgs{this, target, &collision, contact.Point, contact.Normal});
  if (VerboseDebugging) LogInfo("{} -> {} OnStabEnter", Self().Name(), NameOf(target));
  if (!target) return;
  target->OnStabberEnter(*this, collision, contact);
  // Tested again because a handler may have destroyed the target.
  if (target) target->_stabbed.Emit(StabArgs{this, target, &collision, contact.Point, contact.Normal});
}

void Stabber::OnStabExit(Stabbable* stabbable) {
  const Ref<cast::Stabbable> target = stabbable;
  if (VerboseDebugging) LogInfo("{} -> {}  OnStabExit", Self().Name(), NameOf(target));
  if (target) target->OnStabberExit(*this);
  // The blade's own signal is sent even when the target is gone or was a plain object.
  _unStabbed.Emit(this, target);
}

void Stabber::OnFullStab(Stabbable* stabbable) {
  const Ref<cast::Stabbable> target = stabbable;
  if (VerboseDebugging) LogInfo("{} -> {}  OnFullStab", Self().Name(), NameOf(target));
  // A plain object has no full-stab signal, on the blade's side either.
  if (!target) return;
  _fullStabbed.Emit(this, target);
  target->OnFullStabReached(*this);
}

}  // namespace cast
