// What the leaves of the ground unit's tree run: ducking and showing the head, the song, the block check, shooting,
// biting and eating the gun that hurt it.

#include "characters/character.h"
#include "characters/props/custom_prop.h"
#include "combat/weapons/range_weapon.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/object_tween.h"
#include "units/ground/gubba.h"
#include "units/ground/zorbin_head.h"
#include "world/drag/abstract_draggable.h"

namespace cast {

namespace {
constexpr float kBlockProgress = 0.5f;
// The count has to exceed this, so the third check with too little progress reports a block.
constexpr int kBlockChecks = 2;
constexpr int kMaxBitten = 20;
constexpr float kBiteHalfExtent = 1.1f;
constexpr float kReach = 0.5f;
constexpr float kPullLimit = 0.7f;

// Wraps the tween in a task, so that WhenAny can race it against a delay.
Task<> Await(Tween tween) { co_await tween; }
}  // namespace

// Returns at once when the head is already in, so the tree can call it again without paying for
// the one-second wait. ShowHead mirrors this with half a second.
Task<> Gubba::HideHead() {
  if (!_head->HeadIsShown()) co_return;
  _head->HideHead(true);
  co_await Delay(1);
}

Task<> Gubba::ShowHead() {
  if (_head->HeadIsShown()) co_return;
  _head->ShowHead();
  co_await Delay(0.5f);
}

// Clears the request before the first wait; SongOnRequest would otherwise find it still set
// afterwards and start the song again.
Task<> Gubba::PlayZorbin() {
  _playMusic = false;
  _head->ShowHead();
  _head->PlayMusic();
  co_await Delay(kSong);
  _head->HideHead(false);
}

Task<> Gubba::AwaitNewCharacter() {
  if (_head->HeadIsShown() && !_currentClosest) {
    _head->PlayMusic();
    co_await Delay(kSong);
    _head->HideHead(false);
  }
  co_await Delay(1);
}

bool Gubba::IsBlocked() {
  const float distance = DistanceToTarget();
  bool blocked = false;
  if (std::abs(_lastDistance - distance) < kBlockProgress && distance > _shootingRange &&
      ++_blockCount > kBlockChecks) {
    blocked = true;
    _blockCount = 0;
  }
  _lastDistance = distance;
  return blocked;
}

NodeStatus Gubba::CheckAround() {
  const QueryFilter filter{.Layers = _layerMask, .HitTriggers = false};
  // Returning true ends the fan at the first ray that meets a damagable body outside this unit.
  // Finding nothing is still Success, since ShootTask returns by itself when _blockTarget is
  // empty.
  CastFan([&](const Ray& ray) {
    for (const RaycastHit& hit : RaycastAll(ray, _rayLength, filter)) {
      if (!hit.Collider || hit.Collider->Self().IsUnder(Self())) continue;
      if (hit.Body && hit.Body->Self().Get<world::IDamagable>()) {
        _blockTarget = &hit.Collider->Self();
        return true;
      }
    }
    return false;
  });
  return NodeStatus::Success;
}

Task<> Gubba::ShootTask() {
  if (!_blockTarget) co_return;
  const Vec3 axis = -Self().Forward();
  Vec3 direction = Forward();
  float angle = 0;
  for (int shot = 0; shot < 3; ++shot) {
    // The turn is applied to the already turned direction: with _rotateValue at 10 the shots leave
    // at 0, 10 and 30 degrees, stepping as CastFan does.
    direction = AngleAxis(angle, axis) * direction;
    _head->Shoot(direction);
    angle += _rotateValue;
    co_await Delay(static_cast<float>(static_cast<int>(_fireRate * 1000)) / 1000);
  }
  _blockTarget = nullptr;
  ResetTarget();
}

// Success needs the timer below zero, not at it: from 0.5 with frames of 0.25 it reads 0.25, 0,
// -0.25, so the third tick lets Shoot run, which reloads it.
NodeStatus Gubba::ShootingTimer() {
  _timer -= Time().Delta();
  return _timer < 0 ? NodeStatus::Success : NodeStatus::Continue;
}

NodeStatus Gubba::Shoot() {
  _timer = _fireRate;
  if (!_weapon || !_target) return NodeStatus::Success;
  SceneObject& muzzle = _weapon->ShootOrigin();
  // The offset is added to a unit-length direction, so its effect does not depend on range: kUp on
  // a level target raises the aim by 45 degrees.
  const Vec3 aim = Normalized(Normalized(_target->Position() - muzzle.Position()) + _shootOffset);
  muzzle.SetRotation(LookRotation(aim, kUp));
  _weapon->Shoot();
  return NodeStatus::Success;
}

Task<> Gubba::MeleeAttack() {
  if (!_currentClosest || !CharacterFilter(*_currentClosest)) {
    ResetTarget();
    co_return;
  }
  _head->PunchAnimation();
  _head->AccumulatedDamage = 0;
  co_await Delay(0.3f);
  const Vec3 center = Self().Position() + Forward();
  const QueryFilter filter{.Layers = _layerMask, .HitTriggers = true, .MaxHits = kMaxBitten};
  std::vector<world::IDamagable*> bitten;
  for (const Ref<Collider>& collider : OverlapBox(center, Vec3(kBiteHalfExtent), Quat(), filter)) {
    if (!collider || collider->Self().IsUnder(Self())) continue;
    const Ref<world::IDamagable> damagable = collider->Self().Get<world::IDamagable>();
    // One target may own several colliders in the box; the list keeps it to one bite.
    if (!damagable || std::find(bitten.begin(), bitten.end(), damagable.Get()) != bitten.end()) continue;
    world::DamageArgs args(_meleeDamage, this, center, world::HitType::Melee, {}, Random().InsideUnitSphere());
    damagable->GetDamage(args);
    bitten.push_back(damagable.Get());
  }
  _head->AccumulatedDamage = 0;
}

Task<> Gubba::TakeOverGun() {
  if (_isTakeOver) co_return;
  const Ref<RangeWeapon> gun = _head->LastDealDamageWeapon;
  if (!gun) co_return;
  _isTakeOver = true;
  bool eaten = false;
  const Ref<Rigidbody> body = gun->Self().Get<Rigidbody>();
  const bool wasKinematic = body && body->IsKinematic();
  // However the meal ends, the tongue goes home and a gun that was not eaten is handed back whole.
  Finally restore([this, gun, body, wasKinematic, &eaten] {
    _isTakeOver = false;
    if (const Ref<SceneObject> tongue = _head ? _head->TongueBone() : nullptr)
      tongue->SetLocalPosition(_tongueRestLocal);
    if (_head && _head->IsMouthOpen()) _head->HideTongue();
    if (eaten || !gun || gun->Self().IsDoomed()) return;
    if (gun->Self().Parent() && gun->Self().IsUnder(Self())) gun->Self().SetParent(nullptr);
    if (const Ref<world::AbstractDraggable> drag = gun->Drag()) drag->UnBlockDrag();
    if (const Ref<Collider> collider = gun->Collider()) collider->SetEnabled(true);
    if (body) body->SetKinematic(wasKinematic);
  });
  _head->StopPlayingMusic();
  _head->AccumulatedDamage = 0;
  if (const Ref<world::AbstractDraggable> drag = gun->Drag()) drag->BlockDrag();
  gun->StopShooting();
  if (const Ref<Collider> collider = gun->Collider()) collider->SetEnabled(false);
  if (const Ref<CustomProp> prop = gun->Self().Get<CustomProp>(); prop && prop->Body() && !body) {
    prop->Drop();
    co_await DelayFrames(2);
  }
  if (body) body->SetKinematic(true);
  const Ref<SceneObject> tongue = _head->TongueBone();
  _head->ShowTongue();
  co_await Await(MoveTo(*tongue, gun->Self().Position(), kReach));
  // The gun may have been destroyed during the reach, so it is checked again after the wait.
  if (!gun || gun->Self().IsDoomed()) co_return;
  gun->Self().SetParent(tongue);
  Tween pull = MoveTo(*tongue, _tongueRestLocal, kReach, PoseSpace::Local).SetEase(Ease::InQuad);
  pull.LinkTo(gun->Self());
  // The pull takes 0.5 s and the limit is 0.7 s; index 0 means the pull ended first. If the limit
  // wins, the gun is not eaten and the restore step hands it back.
  const int first = co_await WhenAny(Tasks(Await(pull), AsTask(Delay(kPullLimit))));
  pull.Kill();
  if (first == 0 && gun && !gun->Self().IsDoomed()) {
    // Set before Destroy, so that the restore step leaves the gun alone.
    eaten = true;
    gun->Self().Destroy();
  }
  _head->LastDealDamageWeapon = nullptr;
  _head->AccumulatedDamage = 0;
  _target = nullptr;
  _head->HideTongue();
  co_await Delay(0.25f);
}

}  // namespace cast
