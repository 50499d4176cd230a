/*
 * Runs three attacks that draw on a titan's weapon slots. Each data type builds its attack for one
 * character, and the two titan-only attacks check their slots while being built, so a badly set up
 * titan fails there and not in a fight. Attack then stores or uses the target: the loudspeakers
 * wait for an animation event before a per-frame loop starts, the back weapons run a timed
 * coroutine, and the gun follows behaviour tree nodes. The back weapons and the gun call EndAttack
 * themselves, while the blast runs until End clears its flag, the target goes or the last speaker
 * is off.
 */
#include "characters/titan/titan_weapon_attacks.h"

#include <algorithm>

#include "characters/character.h"
#include "characters/damage/character_damage_handler.h"
#include "characters/locomotion/particle_collide_event_handler.h"
#include "characters/props/character_ik.h"
#include "characters/titan/titan_character.h"
#include "combat/weapons/hit_scan_weapon.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tween.h"
#include "frame/ai/tree_nodes.h"
#include "frame/audio/audio_service.h"
#include "frame/prefs/hashes.h"
#include "world/damage/char_provider.h"
#include "world/damage/melee_custom_data.h"
#include "world/damage/stun.h"

namespace cast {

using namespace engine;
using world::DamageArgs;
using world::IDamagable;

REGISTER_TYPE(TitanSoundStunAttackData);
REGISTER_TYPE(TitanGlimboBackWeaponData);
REGISTER_TYPE(WeaponAttackData);

namespace {
constexpr int kSwingAtTitan = 2;
constexpr int kSwingAtOthers = 1;
constexpr int kWindUpFrames = 12;
constexpr int kCasts = 3;
constexpr int kFramesBetweenCasts = 3;
constexpr float kRecoverSeconds = 1;
constexpr float kFoldPitch = -1;

// Turns a wrong pairing of attack and character into an error that names the attack, so the
// constructors can keep a titan without testing for null.
TitanCharacter& TitanOf(Character& character, std::string_view attack) {
  auto* titan = dynamic_cast<TitanCharacter*>(&character);
  if (!titan) throw std::runtime_error(fmt::format("{} is an attack for titans only", attack));
  return *titan;
}

// Used only while an attack is being built, when a missing slot is a setup error. Later code calls
// GetWeaponById and copes with null instead.
TitanWeapon& SlotOf(TitanCharacter& titan, std::string_view id) {
  TitanWeapon* slot = titan.GetWeaponById(id);
  if (!slot) throw std::runtime_error(fmt::format("a titan with this attack needs the weapon slot \"{}\"", id));
  return *slot;
}
}  // namespace

void TitanSoundStunAttackData::Describe(Fields& fields) {
  BaseMonsterAttackData::Describe(fields);
  FIELD(StunDuration);
  // Zero is refused as well as negative values.
  fields.Check(StunDuration > 0, "a stun lasts a while");
}

std::unique_ptr<MonsterAttackBase> TitanSoundStunAttackData::Create(Character& character) const {
  return std::make_unique<TitanSoundStunAttack>(*this, character);
}

TitanSoundStunAttack::TitanSoundStunAttack(const TitanSoundStunAttackData& data, Character& character)
    : MonsterAttackBase(dynamic_cast<MonsterCharacterController&>(character.Locomotion()), data),
      _data(data),
      _character(&TitanOf(character, "the loudspeaker blast")) {
  // All three speakers must be there at the start, each with its particle system and the collision
  // relay on the same object. One missing relay stops the attack from being built.
  for (size_t i = 0; i < kSpeakers.size(); ++i) {
    const TitanWeapon& speaker = SlotOf(*_character, kSpeakers[i]);
    const Ref<ParticleCollideEventHandler> relay =
        speaker.Particle ? speaker.Particle->Self().Get<ParticleCollideEventHandler>() : nullptr;
    if (!relay)
      throw std::runtime_error(
          fmt::format("the loudspeaker \"{}\" needs a wave that tells what it touches", kSpeakers[i]));
    relay->OnParticleCollide().Subscribe(*this, [this](SceneObject& touched) { OnParticleCollide(touched); });
  }
}

std::array<TitanWeapon*, 3> TitanSoundStunAttack::Speakers() const {
  std::array<TitanWeapon*, 3> speakers{};
  if (!_character) return speakers;
  // Places follow the order of kSpeakers, and an unknown slot leaves a null, so each caller tests
  // the pointer first.
  for (size_t i = 0; i < kSpeakers.size(); ++i) speakers[i] = _character->GetWeaponById(kSpeakers[i]);
  return speakers;
}

bool TitanSoundStunAttack::CanBeSelected() const {
  return std::ranges::any_of(Speakers(), [](const TitanWeapon* speaker) { return speaker && speaker->IsEnable; });
}

// Only the clip starts here. The waves wait for OnAnimEvent, so the target must be stored before
// the clip can raise it.
void TitanSoundStunAttack::Attack(const BTreeTarget& target) {
  _bTreeTarget = target;
  PlayClip();
}

void TitanSoundStunAttack::OnAnimEvent(const MeleeEventObject& args) {
  _isEnabled = true;
  if (const Ref<frame::IAudioService> audio = _character->AudioService(); audio && Data().OnAttack)
    audio->PlayOneShot(Data().OnAttack, args.Transform ? args.Transform->Position() : _character->Body().Position(), 1);
  // A second event during one blast plays the sound again but does not start a second loop over
  // the same speakers.
  if (!_looping.IsRunning()) _looping = _character->Run(Looking());
}

Task<> TitanSoundStunAttack::Looking() {
  // The waves are started once, before the loop, which afterwards only turns or stops them.
  for (TitanWeapon* speaker : Speakers()) {
    if (speaker && speaker->IsEnable && speaker->Particle) speaker->Particle->Play();
  }
  // Whichever way the blast ends, every speaker falls silent.
  Finally silence([this] {
    for (TitanWeapon* speaker : Speakers()) {
      if (speaker && speaker->Particle) speaker->Particle->Stop();
    }
  });
  // Checked again after each frame's wait, since End, the loss of the target or the fall of the
  // last working speaker may have come in between.
  while (_isEnabled && _bTreeTarget.Transform && CanBeSelected()) {
    const Vec3 at = _bTreeTarget.Transform->Position();
    for (TitanWeapon* speaker : Speakers()) {
      if (!speaker || !speaker->Particle) continue;
      // A horn knocked off mid-blast falls silent; with the last one the blast is over.
      if (!speaker->IsEnable) speaker->Particle->Stop();
      // A wave leaves along its emitter's up axis: that is the axis turned to the target.
      SceneObject& emitter = speaker->Particle->Self();
      // The direction is taken from each emitter's own place, so the three waves meet at the
      // target instead of running parallel.
      emitter.SetRotation(FromToRotation(kUp, at - emitter.Position()));
    }
    co_await NextFrame();
  }
}

void TitanSoundStunAttack::OnParticleCollide(SceneObject& touched) {
  const Ref<world::IStunable> stunable = touched.Get<world::IStunable>();
  if (!stunable) return;
  // The titan's own parts are known by their character id. Something stunnable that provides no id
  // cannot match, so it is stunned.
  if (const Ref<world::ICharProvider> part = stunable.As<world::ICharProvider>();
      part && part->CharacterId() == _character->CharacterId())
    return;
  stunable->Stun(_data.StunDuration, world::StunType::Default);
  // Counts touches and not victims: a target touched twice is stunned twice and counted twice.
  ++_landed;
}

std::unique_ptr<MonsterAttackBase> TitanGlimboBackWeaponData::Create(Character& character) const {
  return std::make_unique<TitanGlimboBackWeaponAttack>(*this, character);
}

TitanGlimboBackWeaponAttack::TitanGlimboBackWeaponAttack(const TitanGlimboBackWeaponData& data, Character& character)
    : MonsterAttackBase(dynamic_cast<MonsterCharacterController&>(character.Locomotion()), data),
      _character(&TitanOf(character, "the back weapons")) {
  const TitanWeapon& first = SlotOf(*_character, kFirst);
  const TitanWeapon& second = SlotOf(*_character, kSecond);
  // Both weapons must already be in their slots when the attack is built, because their animators
  // are fetched once here and kept.
  if (!first.WeaponGO || !second.WeaponGO)
    throw std::runtime_error("the back weapons need their weapons in both slots");
  _firstAnimator = first.WeaponGO->GetInChildren<engine::Animator>();
  _secondAnimator = second.WeaponGO->GetInChildren<engine::Animator>();
  if (!_firstAnimator || !_secondAnimator) throw std::runtime_error("the back weapons swing by their animators");
  const auto& children = _firstAnimator->Self().Children();
  // The boxes start from the first child of the first weapon's animator, or from the animator's
  // own object if it has no children. The order of the children therefore matters.
  _castPoint = children.empty() ? Ref<SceneObject>(&_firstAnimator->Self()) : children.front();
}

bool TitanGlimboBackWeaponAttack::CanBeSelected() const {
  // The slot is the titan's, so it is looked up through the titan, and is gone with it.
  const TitanWeapon* first = _character ? _character->GetWeaponById(kFirst) : nullptr;
  // Only the first slot decides, as the boxes are cast from that weapon alone.
  return first && first->IsEnable;
}

// Both animators get the same number so that the weapons move together: 2 at a titan, 1 at others,
// and 0 to end the swing.
void TitanGlimboBackWeaponAttack::SetSwing(int kind) {
  if (_firstAnimator) _firstAnimator->SetInt(frame::AHash::Attack, kind);
  if (_secondAnimator) _secondAnimator->SetInt(frame::AHash::Attack, kind);
}

void TitanGlimboBackWeaponAttack::Attack(const BTreeTarget& target) {
  SetSwing(target.IsTitan ? kSwingAtTitan : kSwingAtOthers);
  if (const Ref<frame::IAudioService> audio = _character->AudioService(); audio && Data().OnAttack)
    audio->PlayOneShot(Data().OnAttack, _character->Body().Position(), 1);
  _character->Run(AttackTask());
}

// Counted from the start, the boxes fall at about frames 12, 15 and 18, and the swing is released
// at about frame 21. The attack ends one second later.
Task<> TitanGlimboBackWeaponAttack::AttackTask() {
  co_await DelayFrames(kWindUpFrames);
  // These two lists live for the whole swing and are shared by its three casts. Made anew for each
  // cast, they would let one target be hurt three times.
  std::vector<Object*> hit;
  std::vector<uint32_t> characterIds;
  for (int cast = 0; cast < kCasts; ++cast) {
    if (_castPoint) CastBox(_castPoint->Position(), hit, characterIds);
    co_await DelayFrames(kFramesBetweenCasts);
  }
  SetSwing(0);
  // As the weapons fold back, the swing's sound plays backwards from its last sample.
  if (const Ref<frame::IAudioService> audio = _character->AudioService(); audio && Data().OnAttack) {
    audio->PlayOneShot(Data().OnAttack, _character->Body().Position(),
                       [](AudioSource& source) { source.SetPitch(kFoldPitch); });
  }
  co_await Delay(kRecoverSeconds);
  Controller().EndAttack();
}

void TitanGlimboBackWeaponAttack::CastBox(Vec3 point, std::vector<Object*>& hit, std::vector<uint32_t>& characterIds) {
  const BaseMonsterAttackData& data = Data();
  // The offset turns with the titan's body, so it keeps its place relative to the titan. The size
  // is halved below because the query is given half extents.
  const Vec3 center = point + _character->Body().Rotation() * data.Offset;
  const auto seen = [&hit](const Ref<IDamagable>& d) {
    // Objects are compared by their Object address, which gives one identity for a thing however
    // its damage interface was reached.
    return std::ranges::find(hit, dynamic_cast<Object*>(d.Get())) != hit.end();
  };
  for (const Ref<Collider>& collider :
       StrikeReach(*_character, center, Vec3(data.MeleeExtentsSize() * 0.5f), data.LayerMask(), kMaxColliders)) {
    if (!collider) continue;
    Ref<IDamagable> damagable = collider->Self().Get<IDamagable>();
    // A collider without a damage receiver, or with one already hit, passes the question to its
    // rigidbody. A limb struck by the first box can thus lead the second box to the body's own
    // receiver.
    if (!damagable || seen(damagable)) {
      const Ref<Rigidbody> body = collider->AttachedRigidbody();
      damagable = body ? body->Self().Get<IDamagable>() : Ref<IDamagable>();
    }
    if (!damagable || seen(damagable)) continue;
    hit.push_back(dynamic_cast<Object*>(damagable.Get()));
    if (const Ref<CharacterDamageProvider> volume = damagable.As<CharacterDamageProvider>()) {
      // A character has many damage volumes. If an arm and the chest lie in the same box, the
      // first one found takes the hit and the other is skipped, though it stays listed as seen.
      if (std::ranges::find(characterIds, volume->CharacterId()) != characterIds.end()) continue;
      characterIds.push_back(volume->CharacterId());
    }
    Damage(point, *damagable);
  }
}

void TitanGlimboBackWeaponAttack::Damage(Vec3 point, IDamagable& damagable) {
  world::MeleeCustomData& details = world::MeleeCustomData::GetOne(this, "BackWeapon", true, true, true, true,
                                                                   world::MeleeDamageType::Blunt, nullptr);
  // The hit point is the weapon's cast point, not the contact on the target, and a random vector
  // stands in for the surface normal, which an overlap does not give.
  DamageArgs record(Data().Damage(), _character.Get(), point, world::HitType::Melee, {}, Random().InsideUnitSphere(),
                    world::DamageType::Default, &details);
  damagable.GetDamage(record);
  // The record goes back only after GetDamage has returned, since the arguments point to it.
  details.Release();
  ++_landed;
}

void WeaponAttackData::Describe(Fields& fields) {
  BaseMonsterAttackData::Describe(fields);
  REQUIRED_FIELD(WeaponId);
}

std::unique_ptr<MonsterAttackBase> WeaponAttackData::Create(Character& character) const {
  return std::make_unique<WeaponAttack>(*this, character);
}

WeaponAttack::WeaponAttack(const WeaponAttackData& data, Character& character)
    : MonsterAttackBase(dynamic_cast<MonsterCharacterController&>(character.Locomotion()), data),
      _attackData(data),
      _character(&character),
      _titan(dynamic_cast<TitanCharacter*>(&character)) {}

bool WeaponAttack::CanBeSelected() const {
  if (!_titan) return false;
  const TitanWeapon* slot = _titan->GetWeaponById(_attackData.WeaponId);
  // A slot whose gun has not been handed over yet is empty, so the attack waits its turn until
  // then.
  return slot && slot->WeaponGO;
}

void WeaponAttack::Attack(const BTreeTarget& target) {
  _bTreeTarget = target;
  const TitanWeapon* slot = _titan ? _titan->GetWeaponById(_attackData.WeaponId) : nullptr;
  // The slot may hold an object below the gun itself, so the search goes up through the parents.
  // With no gun found the attack ends at once.
  _hitScanWeapon = slot && slot->WeaponGO ? slot->WeaponGO->GetInParents<HitScanWeapon>() : nullptr;
  if (!_hitScanWeapon) Controller().EndAttack();
}

// The waits and the aim add up to 0.3 + 0.75 + 0.3 = 1.35 seconds before the shot, and 0.75 more
// for the arm to relax before the attack ends.
BehaviourTreeBuilder& WeaponAttack::CreateTree(BehaviourTreeBuilder& builder) {
  builder.Condition(AttackCondition()).Do([this] {
    if (const Ref<CharacterIK> ik = _character->IK()) {
      // The aim is put at its starting place before the IK fades in, so the hand does not first
      // reach for where the last shot left it.
      if (const Ref<SceneObject> aim = ik->IKTarget()) aim->SetPosition(_character->CharacterTarget().Position());
      ik->SmoothEnable();
    }
    return NodeStatus::Success;
  });
  builder.Wait(kSettle);
  frame::TweenDo(builder, "LookToTarget", [this] {
    if (_bTreeTarget.Transform) _aimPoint = _bTreeTarget.Transform->Position();
    const Ref<CharacterIK> ik = _character->IK();
    const Ref<SceneObject> aim = ik ? ik->IKTarget() : nullptr;
    // Without an IK target there is nothing to move, and an empty tween takes the step's place.
    return aim ? MoveTo(*aim, _aimPoint, kAimSeconds) : Tween();
  });
  builder.Wait(kSettle).Do([this] {
    if (_hitScanWeapon) {
      _hitScanWeapon->Shoot();
      ++_landed;
    }
    // The arm is released even when no gun was there to fire.
    if (const Ref<CharacterIK> ik = _character->IK()) ik->SmoothDisable();
    return NodeStatus::Success;
  });
  return builder.Wait(kAimSeconds).Do([this] {
    Controller().EndAttack();
    return NodeStatus::Success;
  });
}

}  // namespace cast
