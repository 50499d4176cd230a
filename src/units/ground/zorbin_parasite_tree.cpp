// The parasite's mind: hunt the nearest host, crawl to it, back off and hop over what blocks it, and leap at the
// host's head from close by.

#include <cmath>

#include "characters/character.h"
#include "characters/character_queries.h"
#include "characters/parts/character_part.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/object_tween.h"
#include "frame/ai/tree_nodes.h"
#include "frame/prefs/hashes.h"
#include "units/ground/zorbin_head.h"
#include "units/ground/zorbin_parasite.h"

namespace cast {

namespace {
// Spacing, in real seconds, of MoveForward's target check and ray fan, so that neither runs on
// every call.
constexpr float kCheckSeconds = 0.5f;
// A leap rises to this many times the head's height.
constexpr float kApexFactor = 1.5f;
// A titan in the way is jumped with these, whatever the template says.
constexpr float kTitanUpJump = 75;
constexpr float kTitanForwardJump = 100;
// Above this over the root, the first muscle is not where the body is.
constexpr float kTallMuscle = 1.3f;
constexpr float kBackOffSeconds = 0.5f;

// Drops the vertical part without rescaling, so a tilted body crawls slower: pitched by 60
// degrees, a unit vector keeps a length of 0.5.
Vec3 Flat(Vec3 v) { return Vec3(v.x, 0, v.z); }
}  // namespace

// Each pass goes through the steps in order and stops at the first that fails, so hiding comes
// before hunting, and hunting before moving. Helpers that take the builder must close every node
// they open, or the End calls here close the wrong ones.
BehaviourTree ZorbinParasite::GenerateTree() {
  BehaviourTreeBuilder builder;
  frame::Repeater(builder, "repeater").Condition("Is Alive", [this] { return IsActiveZorbin(); });
  StandUp(builder);
  TurnToWantedSide(builder);
  // In danger, the inverter turns the finished hide into a failure, which ends the pass before any
  // hunting. Out of danger, the failed condition becomes a success and the pass goes on.
  builder.Inverter("inverter").Sequence("InDanger").Condition([this] { return InDanger(); }).Do([this] {
    Run(HideHead());
    return NodeStatus::Success;
  });
  builder.End().End();
  builder.Inverter("inverter")
      .Sequence("Getting Damage")
      .Condition("On Get Damage", [this] { return _head->TookHeavyDamage(); })
      .Sequence("sequence");
  // Unlike the hide above, this one is waited for. The damage count is cleared only after it, and
  // the two-second wait then keeps the parasite down before the inverted result ends the pass.
  frame::AsyncAction(builder, "Hide", *this, [this] { return HideHead(); })
      .Do([this] {
        _head->AccumulatedDamage = 0;
        return NodeStatus::Success;
      })
      .Wait(2);
  builder.End().End().End();
  builder.Do("ShowHead", [this] {
    Run(ShowHead());
    return NodeStatus::Success;
  });
  FindTarget(builder, [this] { return AwaitNewCharacter(); });
  // A selector with this one child fails when there is no target, so nothing below runs without
  // one.
  builder.Selector("selector").Condition("Has Target", [this] { return bool(_target); }).End();
  // The leap is the last choice: it is reached when "Go To Target" fails, either because the
  // target is already within _shootingRange or because MoveForward reports that it has arrived.
  builder.Selector("selector");
  RotateTowardTarget(builder).Sequence("Go To Target").Condition("Check Distance", [this] {
    return DistanceToTarget() > _shootingRange;
  });
  GetMovement(builder).End();
  OnCloseToTarget(builder).End();
  return builder.End().Build();
}

// When MoveForward ends in success, the parasite pauses, backs off and jumps; when it fails, the
// enclosing sequence fails too and the leap gets its turn. ReturnSuccess wraps only the back-off
// and jump, so their outcome cannot trigger a leap.
BehaviourTreeBuilder& ZorbinParasite::GetMovement(BehaviourTreeBuilder& builder) {
  builder
      .Do(
          "Move To Target", [this] { return MoveForward(); }, [this] { SetAnimatorBool(frame::AHash::IsMoving, true); },
          [this] { SetAnimatorBool(frame::AHash::IsMoving, false); })
      .Wait(0.3f)
      .ReturnSuccess()
      .Sequence("sequence")
      .Wait(0.5f);
  frame::AsyncAction(builder, "Move To Target", *this, [this] { return MoveBack(); });
  frame::AsyncAction(builder, "Jump", *this, [this] { return SelectJump(); }).Wait(2);
  return builder.End().End();
}

BehaviourTreeBuilder& ZorbinParasite::OnCloseToTarget(BehaviourTreeBuilder& builder) {
  return frame::AsyncAction(builder, "ClimbOnTitan", *this, [this] { return ClimbOnTitan(); });
}

// It leaps at the body, whoever the host is.
Ref<SceneObject> ZorbinParasite::HuntPoint(Character& character) const { return &character.Body(); }

// Forward is minus Right for this body. Success means the crawl was cut short by a lost target or
// an obstacle, Failure means the target is near enough, and Continue keeps crawling.
NodeStatus ZorbinParasite::MoveForward() {
  const Vec3 along = Flat(-Self().Right());
  const Vec3 velocity = _rigidbody->Velocity();
  // The vertical speed is carried over, so falling is not cancelled by the crawl.
  _rigidbody->SetVelocity(along * Time().Delta() * _movementForce + Vec3(0, velocity.y, 0));
  const float now = static_cast<float>(Time().Now(TimeBase::Real));
  if (now - _lastCheckTime > kCheckSeconds) {
    _lastCheckTime = now;
    // The target may have gone or stopped passing the filter since it was picked, so it is tested
    // again during the crawl.
    if (!_currentClosest || !CharacterFilter(*_currentClosest)) {
      ResetTarget();
      return NodeStatus::Success;
    }
    if (IsBlock()) return NodeStatus::Success;
  }
  return DistanceToTarget() > DistanceCheck() ? NodeStatus::Continue : NodeStatus::Failure;
}

// Casts a fan of rays ahead and reports whether something damageable other than the target is in
// the way. Hits without a body or an IDamagable are passed over, so plain walls do not count. On
// true, _blockTarget is set for SelectJump.
bool ZorbinParasite::IsBlock() {
  const Vec3 origin = Self().Position() + Self().Rotation() * _offset;
  const Vec3 axis = -Self().Forward();
  Vec3 direction = -Self().Right();
  float angle = 0;
  const QueryFilter filter{.Layers = _layerMask, .HitTriggers = false};
  for (int i = 0; i < _rayCount; ++i) {
    // Each turn is applied to the already turned direction, so the steps add up: with _rotateValue
    // 10, the rays point at 0, 10, 30 and 60 degrees.
    direction = AngleAxis(angle, axis) * direction;
    angle += _rotateValue;
    const auto hit = Raycast({origin, direction}, _rayLength, filter);
    if (!hit || !hit->Collider) continue;
    if (hit->Collider->Self().IsUnder(Self())) {
      LogInfo("Zorbin hit self");
      return false;
    }
    if (!hit->Body || !hit->Body->Self().Get<world::IDamagable>()) continue;
    if (const Ref<CharacterPart> part = hit->Body->Self().Get<CharacterPart>()) {
      const Ref<Character> other(&part->Owner());
      // Touching the hunted character is the goal, not an obstacle, so the whole check ends here.
      if (other && other == _currentClosest) return false;
      // Someone else is in the way: hunt that one, if it is a host at all.
      if (other && CharacterFilter(*other)) {
        const auto muscles = other->RagdollRig().Muscles();
        // With the root at height 0, a first muscle at 1.0 is hunted itself, while one at 1.5
        // makes the body the hunt point.
        const bool tall =
            muscles.empty() || muscles.front().Target->Position().y - other->Self().Position().y > kTallMuscle;
        Hunt(*other, tall ? Ref<SceneObject>(&other->Body()) : muscles.front().Target);
      }
    }
    // The root is kept because the struck collider may sit deep in a character, and SelectJump
    // searches downward for one.
    _blockTarget = hit->Collider->Self().Root();
    return true;
  }
  return false;
}

// Rewrites the horizontal speed every frame for half a second, away from the direction of the
// crawl, to make room for the jump that follows.
Task<> ZorbinParasite::MoveBack() {
  SetAnimatorBool(frame::AHash::IsMoving, true);
  for (float elapsed = 0; elapsed < kBackOffSeconds; elapsed += Time().Delta()) {
    const Vec3 velocity = _rigidbody->Velocity();
    _rigidbody->SetVelocity(Self().Right() * Time().Delta() * _movementForce + Vec3(0, velocity.y, 0));
    co_await NextFrame();
  }
  co_await Delay(0.2f);
  SetAnimatorBool(frame::AHash::IsMoving, false);
}

Task<> ZorbinParasite::SelectJump() {
  const Ref<Character> blocker = _blockTarget ? _blockTarget->GetInChildren<Character>() : nullptr;
  const bool titan = blocker && IsTitan(*blocker);
  // Used up before the jump, so an old obstacle cannot choose the force of a later one.
  _blockTarget = nullptr;
  if (titan) {
    co_await Jump(kTitanUpJump, kTitanForwardJump);
  } else {
    co_await Jump(_upJumpForce, _forwardJumpForce);
  }
}

Task<> ZorbinParasite::Jump(float upForce, float forwardForce) {
  if (_animator) _animator->SetTrigger(frame::AHash::Jump);
  co_await DelayFrames(10);
  // Clearing the speed first makes the impulse give the same leap whatever the body was doing.
  _rigidbody->SetVelocity(Vec3(0));
  _rigidbody->AddForce(kUp * upForce - Self().Right() * forwardForce, ForceMode::Impulse);
}

// Works out a ballistic arc to the host's head, or to its body when it has no head. The target is
// tested only after landing, since it may be lost during that wait.
Task<> ZorbinParasite::ClimbOnTitan() {
  while (!OnGround()) co_await Delay(1);
  if (!_currentClosest || !CharacterFilter(*_currentClosest)) {
    ResetTarget();
    co_return;
  }
  const Ref<CharacterPart> head = _currentClosest->Head();
  const Vec3 s = Self().Position();
  const Vec3 t = head ? head->Self().Position() : _currentClosest->Body().Position();
  // For a head at height 2 and a parasite at 0, the arc climbs 3 and then drops 1; the two square
  // roots below are the times of those two parts.
  const float apex = t.y * kApexFactor;
  const float rise = -2 * apex / PhysicsWorld::kGravity;
  const float fall = 2 * (t.y - s.y - apex) / PhysicsWorld::kGravity;
  // A head below the floor, or a parasite far below the head, has no arc to ride: no leap then.
  if (rise < 0 || fall < 0) co_return;
  const float seconds = std::sqrt(rise) + std::sqrt(fall);
  if (seconds <= kEpsilon) co_return;
  // Horizontal speed is distance over flight time, and the upward speed is the one that gravity
  // uses up exactly at the apex.
  _rigidbody->SetVelocity(Vec3((t.x - s.x) / seconds, 0, (t.z - s.z) / seconds) +
                          kUp * std::sqrt(-2 * PhysicsWorld::kGravity * apex));
  // Holds the tree during the flight; MoveForward would otherwise overwrite the horizontal speed
  // and spoil the arc.
  co_await Delay(2);
}

// The song plays only while the head is hidden and nobody is hunted; the one-second pause applies
// either way and spaces out the searches.
Task<> ZorbinParasite::AwaitNewCharacter() {
  if (!_head->HeadIsShown() && !_currentClosest) {
    _head->PlayMusic();
    co_await Delay(kSong);
  }
  co_await Delay(1);
}

}  // namespace cast
