/*
 * Hunts for a host to ride and drops most normal behaviour once it has one. Switching the tree on
 * tests for a touching host at once and starts a poll that keeps testing; both go through Check to
 * Infect. Infect sets _infectedSomeOne, the shared flag that makes the unit inactive, stops its
 * turning, withdraws its selection actions and ends the poll. A cure clears that flag and deals
 * the head fatal damage, so a cured parasite does not go looking for another host.
 */
#include "units/ground/zorbin_parasite.h"

#include <cmath>

#include "characters/character.h"
#include "characters/parts/character_part.h"
#include "combat/weapon.h"
#include "engine/animation/animator.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/tasks/task.h"
#include "engine/tween/object_tween.h"
#include "frame/ai/tree_nodes.h"
#include "frame/audio/audio_service.h"
#include "frame/prefs/hashes.h"
#include "units/ground/zorbin_head.h"
#include "world/damage/damage_queries.h"
#include "world/damage/explosive.h"
#include "world/damage/melee_custom_data.h"
#include "world/drag/rotate_multi_drag.h"

namespace cast {

REGISTER_TYPE(ZorbinParasite);

namespace {
constexpr float kReach = 1.8f;
// A cure's silent damage, beyond any head's health.
constexpr float kCureDamage = 1100;
constexpr float kTouchRadius = 0.5f;
constexpr size_t kSwitchOnBuffer = 2;
constexpr size_t kPollBuffer = 4;
}  // namespace

void ZorbinParasite::Describe(Fields& fields) {
  Gubba::Describe(fields);
  FIELD(_animator);
  FIELD(_movementForce);
  FIELD(_infectSound);
  FIELD(_spiderRoot);
  FIELD(_gubbaRoot);
  FIELD(ForceBlockSave);
  fields.Check(_movementForce > 0, "a parasite needs a crawl force");
}

void ZorbinParasite::CreateStep() {
  InitColliders();
  ForceBlockSave = true;
}

void ZorbinParasite::InitColliders() {
  _colliders.clear();
  // Triggers are left out, so the list holds the solid colliders alone.
  for (const Ref<Collider>& collider : Self().GetAllInChildren<Collider>()) {
    if (collider && !collider->IsTrigger()) _colliders.push_back(collider);
  }
}

void ZorbinParasite::StartStep() {
  Gubba::StartStep();
  // Must be set before TreeState(true), which runs an overlap check with this mask straight away.
  _infectTriggerMask = LayerMask::Of({"Character", "CharacterAttachment", "Ragdoll"});
  TreeState(true);
  Run(ObserveDangerous(false));
}

void ZorbinParasite::SetAnimatorBool(AnimatorId parameter, bool value) {
  if (_animator) _animator->SetBool(parameter, value);
}

float ZorbinParasite::DistanceCheck() const { return kReach; }

// A host must be open to infection before the ordinary target rules are even asked, so characters
// without IInfected are never hunted.
bool ZorbinParasite::CharacterFilter(const Character& character) const {
  const Ref<world::IInfected> infected = character.Self().Get<world::IInfected>();
  return infected && infected->CanBeInfected() && Gubba::CharacterFilter(character);
}

bool ZorbinParasite::IsActiveZorbin() const { return Gubba::IsActiveZorbin() && !_infectedSomeOne; }

void ZorbinParasite::TreeState(bool state) {
  // Set before Check, because a successful Infect turns it off again; in the other order a
  // parasite that had just found its host would have its tree switched back on.
  IsEnabled = state;
  SetAnimatorBool(frame::AHash::Idle, state);
  if (!state) return;
  Check(kSwitchOnBuffer);
  Run(FindInfectPoint());
}

std::optional<world::ActionList> ZorbinParasite::GetSelection() {
  if (_infectedSomeOne) return std::nullopt;
  return world::ListOf(_selectable);
}

void ZorbinParasite::UpdateRotation() {
  if (!_infectedSomeOne) Gubba::UpdateRotation();
}

void ZorbinParasite::GetDamage(world::DamageArgs& args) {
  const Ref<Collider> collider = world::GetCollider(args);
  const bool onHead = collider && collider == _head->Collider();
  // A hit away from the head's collider is dropped unless it carries melee data, so blades hurt
  // the unit anywhere and other hits only on the head.
  if (!onHead && !args.CustomData.As<world::MeleeCustomData>()) return;
  // Goes straight to the health record, past the head's own checks, so a cure works even while the
  // head is hidden. The ordinary hit still follows.
  if (args.Sender.As<world::ICureInfection>()) _head->HealthRecord().GetDamageSilent(kCureDamage);
  _head->GetDamage(args);
}

void ZorbinParasite::OnCureInfection(Ref<world::ICureInfection>) {
  Self().SetLocalRotation(Quat());
  // Cleared ahead of the damage, so whatever the damage sets off already sees a parasite without a
  // host.
  _infectedSomeOne = false;
  _head->HealthRecord().GetDamageSilent(kCureDamage);
}

bool ZorbinParasite::Infect(world::IInfected& infected, bool enableSound) {
  if (_infectedSomeOne || _head->Health().IsDead() || infected.IsInfected()) return false;
  infected.Infect(*this);
  // The host may refuse, so its state is read again after the call, and the parasite counts as
  // attached only if the infection took.
  if (!infected.IsInfected()) return false;
  _infectedSomeOne = true;
  if (enableSound && _audioService && _infectSound) _audioService->PlayOneShot(_infectSound, Self().Position(), 1);
  Run(ShowHead());
  IsEnabled = false;
  return true;
}

void ZorbinParasite::Check(size_t bufferSize) {
  const QueryFilter filter{.Layers = _infectTriggerMask, .HitTriggers = true, .MaxHits = bufferSize};
  for (const Ref<Collider>& collider : OverlapSphere(Self().Position(), kTouchRadius, filter)) {
    // The sphere sits on the parasite's own position and so can find its own colliders, which are
    // passed over.
    if (!collider || collider->Self().IsUnder(Self())) continue;
    const Ref<world::IInfected> infected = collider->Self().Get<world::IInfected>();
    // One parasite rides one host: the first it takes ends the check.
    if (infected && !infected->IsInfected() && infected->CanBeInfected() && Infect(*infected, true)) return;
  }
}

Task<> ZorbinParasite::FindInfectPoint() {
  co_await Delay(1);
  Run(ShowHead());
  // Polls four times a second. State can change during the wait inside the loop, but Infect
  // repeats both of these tests before it acts.
  while (!_infectedSomeOne && !_head->Health().IsDead()) {
    co_await Delay(0.25f);
    Check(kPollBuffer);
  }
}

// The roots and the drag are optional here, so each part of the change is skipped when its object
// is absent. The box is moved out before the legs are switched off, which keeps it active if it
// was parented to them.
void ZorbinParasite::OnDied() {
  if (_gubbaRoot) {
    _gubbaRoot->SetParent(&Self());
    _gubbaRoot->SetLocalPosition(Vec3(0));
  }
  if (_spiderRoot) _spiderRoot->SetActive(false);
  if (const Ref<world::RotateMultiDrag> drag = Draggable().As<world::RotateMultiDrag>()) {
    drag->SetRotationBlock(false);
    _rigidbody->ResetCenterOfMass();
    // XOR flips the Z rotation lock and leaves the other locks alone: a locked box can now tip
    // over, whereas one that was free would become locked.
    _rigidbody->SetLocks(_rigidbody->Locks() ^ AxisLocks::RotationZ);
  }
}

}  // namespace cast
