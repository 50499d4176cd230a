/*
 * Walks the spider toward its target and breaks off to shoot whatever blocks the way. GetMovement
 * lays out the order: MoveForward pushes the body and now and then calls IsBlock, which stores the
 * object it found in _blockTarget; ShootTask then aims at that object and clears it. The walking
 * flag in the animator is raised and lowered around both the forward walk and the retreat. OnDied
 * undoes the leg set-up and hands the body over to free physics.
 */
#include "units/ground/spider_zorbin.h"

#include "characters/character.h"
#include "characters/parts/character_part.h"
#include "combat/weapons/range_weapon.h"
#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "frame/ai/tree_nodes.h"
#include "frame/prefs/hashes.h"
#include "units/ground/zorbin_head.h"
#include "world/drag/rotate_multi_drag.h"

namespace cast {

REGISTER_TYPE(SpiderZorbin);

namespace {
constexpr float kFanLength = 1.2f;
constexpr double kCheckEvery = 1;
constexpr float kBackOff = 0.25f;
constexpr float kShotGap = 0.25f;
// A bone this far above its character's root is aimed past, at the root.
constexpr float kTooHigh = 1.3f;
}  // namespace

void SpiderZorbin::Describe(Fields& fields) {
  Gubba::Describe(fields);
  REQUIRED_FIELD(_animator);
  REQUIRED_FIELD(_spiderRoot);
  REQUIRED_FIELD(_gubbaRoot);
  FIELD(_movementForce);
  fields.Check(bool(_weapon), "a spider shoots its blockers with its body gun: give it one");
}

void SpiderZorbin::TreeState(bool state) {
  IsEnabled = state;
  _animator->SetBool(frame::AHash::Idle, state);
}

bool SpiderZorbin::IsWalking() const { return _animator && _animator->GetBool(frame::AHash::IsMoving); }

void SpiderZorbin::OnStartMoving() { _animator->SetBool(frame::AHash::IsMoving, true); }

void SpiderZorbin::OnExitMoving() { _animator->SetBool(frame::AHash::IsMoving, false); }

// MoveForward gives Success only for a blocker and Failure once the target is in range, so under a
// sequence the shooting steps follow a blocker alone. ReturnSuccess wraps those steps, hence two
// Ends: one for the inner sequence, one for the decorator.
BehaviourTreeBuilder& SpiderZorbin::GetMovement(BehaviourTreeBuilder& builder) {
  frame::AsyncAction(builder, "Show Head", *this, [this] { return HideHead(); })
      .Do(
          "Move To Target", [this] { return MoveForward(); }, [this] { OnStartMoving(); }, [this] { OnExitMoving(); })
      .Wait(0.3f)
      .ReturnSuccess()
      .Sequence("sequence");
  frame::AsyncAction(builder, "Show Head", *this, [this] { return ShowHead(); });
  frame::AsyncAction(builder, "Shoot", *this, [this] { return ShootTask(); }).Wait(0.5f);
  frame::AsyncAction(builder, "Show Head", *this, [this] { return HideHead(); });
  frame::AsyncAction(builder, "Move To Target", *this, [this] {
    return MoveBack();
  }).Do("Shooting to block", [this] {
      return MoveToTarget();
    }).Wait(1);
  return builder.End().End();
}

NodeStatus SpiderZorbin::MoveForward() {
  const Vec3 forward = Forward();
  WalkAlong(Vec3(forward.x, 0, forward.z), _movementForce);
  const double now = Time().Now(TimeBase::Real);
  // The fan of rays is cast at most once a second on the real clock, not on each tick; between
  // checks only the distance test below decides.
  if (now - _lastCheckTime > kCheckEvery) {
    _lastCheckTime = now;
    if (IsBlock()) {
      LogInfo("Spider blocked by {}", _blockTarget ? _blockTarget->Name() : "nothing");
      return NodeStatus::Success;
    }
  }
  return DistanceToTarget() > DistanceCheck() ? NodeStatus::Continue : NodeStatus::Failure;
}

// The answer is `blocked`, not what the callback returns: a ray that meets the spider itself or
// the character already hunted returns true yet leaves `blocked` false.
bool SpiderZorbin::IsBlock() {
  const QueryFilter filter{.Layers = _layerMask, .HitTriggers = false};
  bool blocked = false;
  CastFan([&](const Ray& ray) {
    const auto hit = Raycast(ray, kFanLength, filter);
    if (!hit || !hit->Collider) return false;
    if (hit->Collider->Self().IsUnder(Self())) {
      LogInfo("Zorbin hit self");
      return true;
    }
    // The damageable part is looked up through the rigidbody, so a collider without one, such as
    // plain scenery, is no blocker.
    const Ref<world::IDamagable> damagable = hit->Body ? hit->Body->Self().Get<world::IDamagable>() : nullptr;
    if (!damagable) return false;
    if (const auto* part = dynamic_cast<CharacterPart*>(damagable.Get()); part && part->IsSetUp()) {
      Character& blocker = part->Owner();
      if (_currentClosest == Ref<Character>(&blocker)) return true;
      // Only a character it may hunt becomes the target, and then its death is followed like any pick's.
      if (CharacterFilter(blocker)) {
        const auto muscles = blocker.RagdollRig().Muscles();
        Ref<SceneObject> aim = muscles.empty() ? Ref<SceneObject>(&blocker.Body()) : &muscles.front().Body->Self();
        // With the limit at 1.3, a bone 1.6 above the root is swapped for the root, while one 1.2
        // above it is kept.
        if (aim->Position().y - blocker.Body().Position().y > kTooHigh) aim = &blocker.Body();
        Hunt(blocker, aim);
      }
    }
    // A character that fails the filter is not hunted but still ends up here, so it gets shot out
    // of the way.
    _blockTarget = &hit->Collider->Self();
    blocked = true;
    return true;
  });
  return blocked;
}

Task<> SpiderZorbin::MoveBack() {
  OnStartMoving();
  co_await BackOff(kBackOff, _movementForce);
  OnExitMoving();
}

Task<> SpiderZorbin::ShootTask() {
  if (!_blockTarget) co_return;
  SceneObject& muzzle = _weapon->ShootOrigin();
  // The aim is taken once, before the first shot, so the muzzle does not follow a blocker that
  // moves during the 0.75 seconds of the burst.
  const Vec3 aim = Normalized(_blockTarget->Position() - muzzle.Position());
  muzzle.SetRotation(LookRotation(aim, kUp));
  for (int shot = 0; shot < 3; ++shot) {
    _weapon->Shoot();
    co_await Delay(kShotGap);
  }
  // Cleared so that a later run without a new blocker ends at the first line instead of firing at
  // an old one.
  _blockTarget = nullptr;
}

void SpiderZorbin::OnDied() {
  // Moved under the unit before the legs are switched off, so the box stays active even if it hung
  // beneath them.
  _gubbaRoot->SetParent(&Self());
  _gubbaRoot->SetLocalPosition(Vec3(0));
  _spiderRoot->SetActive(false);
  if (const Ref<world::RotateMultiDrag> drag = Self().Get<world::RotateMultiDrag>()) {
    drag->SetRotationBlock(false);
    _rigidbody->ResetCenterOfMass();
    // Flipped rather than cleared, as the unit's other locks stay as the template set them.
    const AxisLocks locks = _rigidbody->Locks();
    // Locks on X and Z rotation become X alone, which frees the box to tip. Since this is a flip,
    // running it a second time would put the Z lock back.
    const bool locked = (locks & AxisLocks::RotationZ) == AxisLocks::RotationZ;
    _rigidbody->SetLocks(locked ? locks & ~AxisLocks::RotationZ : locks | AxisLocks::RotationZ);
  }
}

}  // namespace cast
