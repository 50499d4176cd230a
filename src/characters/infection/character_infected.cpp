/*
 * Runs the host's side of an infection. Infect hangs the source on the infection point, makes its
 * rigidbody kinematic and switches the teams; CureInfection switches them back, frees the source
 * and throws it, and RestoreCollisions later lets the two touch again. `_isInfected` guards both
 * entry points, so repeated calls do nothing, while `_infectionSource` outlasts the cure until
 * that delay has passed.
 */
#include "characters/infection/character_infected.h"

#include "characters/character.h"
#include "characters/monster/monster_character_controller.h"
#include "engine/container/scope.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tasks/task.h"
#include "engine/tween/object_tween.h"
#include "units/ground/zorbin_parasite.h"
#include "world/objects/abstract_object.h"
#include "world/repository/factory.h"

namespace cast {

REGISTER_TYPE(CharacterInfected);
REGISTER_TYPE(InfectableTag);

namespace {
constexpr float kSettleSeconds = 0.5f;
// How hard a cure flings the parasite, forward and up, whatever it weighs.
constexpr float kThrowForward = 300;
constexpr float kThrowUp = 500;
// How long the thrown parasite still passes through its old host.
constexpr float kRestoreSeconds = 1;
// The sides an infected AI turns on, and the one it leaves.
constexpr TeamTypes kTurnedOn = TeamTypes::Monsters | TeamTypes::Titan;
}  // namespace

void CharacterInfected::Describe(Fields& fields) {
  REQUIRED_FIELD(_character);
  fields("IsInfected", _isInfected);
  fields("CanBeInfected", _canBeInfected);
  REQUIRED_FIELD(_infectedTransform);
  FIELD(_infectedAtStart);
  FIELD(_parasiteId);
  FIELD(_infectableTags);
  FIELD(_infectionEffects);
  fields.Check(!_infectedAtStart || !_parasiteId.empty(), "a character that starts infected names its parasite");
}

void CharacterInfected::Inject(Scope& scope) { _mainFactory = scope.Find<world::IMainFactory>(); }

void CharacterInfected::CreateStep() {
  for (const Ref<InfectableTag>& tag : _infectableTags) {
    // Until it is bound here, a tag answers false to both queries and ignores Infect and
    // CureInfection.
    if (tag) tag->Init(this);
  }
}

void CharacterInfected::StartStep() {
  if (_infectedAtStart) CreateParasite();
  if (const auto* died = _character->Health().OnDied()) {
    // Death takes the same path as a cure, with a null cure, so the rider is thrown off the body.
    died->Subscribe(*this, [this] {
      if (_isInfected) CureInfection(nullptr);
    });
  }
}

void CharacterInfected::CreateParasite() {
  if (!_mainFactory) return;
  const Ref<world::AbstractObject> made = _mainFactory->Create<world::AbstractObject>(
      _parasiteId, _infectedTransform->Position(), _infectedTransform->Rotation());
  const Ref<ZorbinParasite> parasite = made.As<ZorbinParasite>();
  if (!parasite) return;
  parasite->InitColliders();
  parasite->Infect(*this, false);
  parasite->ForceBlockSave = true;
  parasite->TreeState(true);
}

// The xor clears Zorbin only if the mask holds it: Zorbin alone grows to Zorbin, Monsters and
// Titan, then drops to Monsters and Titan.
TeamTypes CharacterInfected::InfectedTargets(TeamTypes targets) { return (targets | kTurnedOn) ^ TeamTypes::Zorbin; }

// The way back: Monsters and Titan gain Zorbin, then the xor takes out the pair, leaving Zorbin
// alone. Both must be set beforehand, as InfectedTargets leaves them.
TeamTypes CharacterInfected::CuredTargets(TeamTypes targets) { return (targets | TeamTypes::Zorbin) ^ kTurnedOn; }

MonsterCharacterController* CharacterInfected::Mind() const {
  return dynamic_cast<MonsterCharacterController*>(&_character->Locomotion());
}

// Collisions are ignored pair by pair, so each collider of the host is matched with each of the
// source.
void CharacterInfected::SetIgnored(world::IInfectionSource& source, bool ignore) {
  const auto own = _character->AllColliders();
  for (const Ref<Collider>& theirs : source.Colliders()) {
    if (!theirs) continue;
    for (const Ref<Collider>& mine : own) {
      if (mine) IgnoreCollision(*mine, *theirs, ignore);
    }
  }
}

void CharacterInfected::Infect(world::IInfectionSource& source) {
  // A second source is turned away while the first still rides.
  if (_isInfected) return;
  _infectionSource = &source;
  for (const Ref<ParticleSystem>& effect : _infectionEffects) {
    if (effect) effect->Play();
  }
  // This comes before the source moves in, or the two bodies would push each other apart as they
  // overlap.
  SetIgnored(source, true);
  SceneObject& root = source.Root();
  root.SetParent(_infectedTransform);
  if (const Ref<Rigidbody> body = root.Get<Rigidbody>()) body->SetKinematic(true);
  // The goals are in the parent's space, so SetParent must come first; zero is then the infection
  // point itself.
  MoveTo(root, Vec3(0), kSettleSeconds, PoseSpace::Local);
  RotateTo(root, Quat(), kSettleSeconds, PoseSpace::Local);
  if (MonsterCharacterController* mind = Mind()) {
    // The current target was picked under the old teams, so it is dropped before the mask changes.
    mind->DeactivateTarget();
    mind->SetTargetedTeams(InfectedTargets(mind->TargetedTeams()));
  }
  _character->CharacterTeam = _character->CharacterTeam | TeamTypes::Zorbin;
  _isInfected = true;
}

void CharacterInfected::CureInfection(Ref<world::ICureInfection> cure) {
  if (!_isInfected) return;
  // Cleared before the source is told, so a cure called again from OnCureInfection stops at the
  // guard.
  _isInfected = false;
  for (const Ref<ParticleSystem>& effect : _infectionEffects) {
    if (effect) effect->Stop();
  }
  if (MonsterCharacterController* mind = Mind()) mind->SetTargetedTeams(CuredTargets(mind->TargetedTeams()));
  _character->CharacterTeam = _character->CharacterTeam ^ TeamTypes::Zorbin;
  const Ref<world::IInfectionSource> source = _infectionSource;
  if (!source) return;  // the parasite went first; nothing is left to throw
  SceneObject& root = source->Root();
  root.SetParent(nullptr);
  if (const Ref<Rigidbody> body = root.Get<Rigidbody>()) {
    // A kinematic body does not answer to forces, so this must come before the push.
    body->SetKinematic(false);
    body->AddForce(_character->Body().Forward() * kThrowForward + kUp * kThrowUp, ForceMode::Acceleration);
  }
  Run(RestoreCollisions(source));
  source->OnCureInfection(cure);
}

Task<> CharacterInfected::RestoreCollisions(Ref<world::IInfectionSource> source) {
  co_await Delay(kRestoreSeconds);
  if (!source) co_return;
  SetIgnored(*source, false);
  for (const Ref<Collider>& collider : source->Colliders()) {
    if (collider) collider->SetEnabled(true);
  }
  // A parasite that took the character again since is the one riding now.
  if (_infectionSource == source && !_isInfected) _infectionSource = nullptr;
}

void InfectableTag::Infect(world::IInfectionSource& source) {
  if (_infectedImplementation) _infectedImplementation->Infect(source);
}

void InfectableTag::CureInfection(Ref<world::ICureInfection> cure) {
  if (_infectedImplementation) _infectedImplementation->CureInfection(cure);
}

}  // namespace cast
