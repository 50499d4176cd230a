/*
 * Builds three head-mounted monster attacks from their data records and runs them. A record's
 * Create makes the attack, whose constructor hangs a launcher, wave or screen on the head and
 * throws if the character's locomotion is not a monster controller. Attack copies the target and
 * starts the clip; the shot or the stunning begins later, when the strike arrives in OnAnimEvent.
 * The wave and the flash then raise _isEnabled and run coroutines that poll it, so End stops them
 * by lowering the flag. Both also hold a sound source that has to be released before another is
 * taken.
 */
#include "characters/monster/ranged_attacks.h"

#include <algorithm>

#include "characters/character.h"
#include "characters/damage/character_damage_handler.h"
#include "characters/locomotion/particle_collide_event_handler.h"
#include "characters/parts/character_part.h"
#include "combat/weapons/multi_barrel_rocket_weapon.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/object_tween.h"
#include "frame/audio/audio_service.h"
#include "world/damage/char_provider.h"
#include "world/damage/melee_custom_data.h"
#include "world/damage/stun.h"
#include "world/messages/bus_messages.h"

namespace cast {

using namespace engine;
using world::DamageArgs;
using world::MeleeCustomData;

REGISTER_TYPE(RadioKnifeThrowData);
REGISTER_TYPE(SoundWaveAttackData);
REGISTER_TYPE(GlimboFlashData);

namespace {
// Share of the remaining turn made per second: a frame of 0.02 s closes 0.02 * 4 = 0.08 of it, so
// the screen slows as it nears the target.
constexpr float kTurnRate = 4;
constexpr float kTurnBack = 0.5f;

// Gives null when the clip is unset or there is no audio service. A source that is returned
// belongs to the caller, who must hand it back to the service.
Ref<AudioSource> PlayHeld(Character& character, const Asset<SoundClip>& clip, Vec3 at) {
  const Ref<frame::IAudioService> audio = character.AudioService();
  return clip && audio ? audio->Play(clip, at, 1) : Ref<AudioSource>();
}
}  // namespace

// Falls back to the character's own object when there is no head part, so callers can dereference
// the result without a check.
Ref<SceneObject> HeadBone(Character& character) {
  const Ref<CharacterPart> head = character.Head();
  return head ? Ref<SceneObject>(&head->Self()) : Ref<SceneObject>(&character.Self());
}

// With five children, offset 0 gives index 4 and offset 1 gives index 3. Offset 5 gives -1 and
// offset -1 gives 5, both out of range, so the bone itself is returned, as it is for a bone
// without children. The size is cast to int first because an unsigned subtraction would wrap
// instead of going below zero.
Ref<SceneObject> ChildByOffset(SceneObject& bone, int childOffset) {
  const int index = static_cast<int>(bone.Children().size()) - 1 - childOffset;
  if (index < 0 || index >= static_cast<int>(bone.Children().size())) return &bone;
  return bone.Children()[static_cast<size_t>(index)];
}

void RadioKnifeThrowData::Describe(Fields& fields) {
  BaseMonsterAttackData::Describe(fields);
  REQUIRED_FIELD(Weapon);
  FIELD(ChildOffset);
}

std::unique_ptr<MonsterAttackBase> RadioKnifeThrowData::Create(Character& character) const {
  return std::make_unique<RadioKnifeThrowAttack>(*this, character);
}

// The data is kept by reference here and in the other two attacks, so the record must outlive the
// attack.
RadioKnifeThrowAttack::RadioKnifeThrowAttack(const RadioKnifeThrowData& data, Character& character)
    : MonsterAttackBase(dynamic_cast<cast::MonsterCharacterController&>(character.Locomotion()), data),
      _attackData(data),
      _character(&character) {
  const Ref<SceneObject> mount = ChildByOffset(*HeadBone(character), data.ChildOffset);
  _weapon = data.Weapon.Instantiate<MultiBarrelRocketWeapon>({.Parent = mount});
  Bus().Subscribe<world::OnCharacterDiedMessage>(*this, [this](const world::OnCharacterDiedMessage& message) {
    // The OnAttack clip marks a kill here, not the throw: it plays when a character dies of damage
    // whose sender is this launcher.
    if (!_weapon || !(message.Args.Sender == _weapon)) return;
    if (const Ref<frame::IAudioService> audio = _character->AudioService()) {
      audio->PlayOneShot(_attackData.OnAttack, _weapon->Self().Position(), 1);
    }
  });
}

void RadioKnifeThrowAttack::Attack(const BTreeTarget& target) {
  _bTreeTarget = target;
  PlayClip();
}

// Fires once per strike event, and _landed goes up with each shot whether or not it hits. The
// other two attacks count stuns instead.
void RadioKnifeThrowAttack::OnAnimEvent(const MeleeEventObject&) {
  if (!_weapon) return;
  // A target gone since the attack began leaves the launcher aimed where it last pointed.
  if (_bTreeTarget.Transform) _weapon->ShootOrigin().LookAt(_bTreeTarget.Transform->Position());
  _weapon->Shoot();
  ++_landed;
}

void SoundWaveAttackData::Describe(Fields& fields) {
  BaseMonsterAttackData::Describe(fields);
  REQUIRED_FIELD(_soundWavePrefab);
  FIELD(StunDuration);
  FIELD(ZorbinTarget);
}

std::unique_ptr<MonsterAttackBase> SoundWaveAttackData::Create(Character& character) const {
  return std::make_unique<StunSoundWaveAttack>(*this, character);
}

StunSoundWaveAttack::StunSoundWaveAttack(const cast::SoundWaveAttackData& data, Character& character)
    : MonsterAttackBase(dynamic_cast<cast::MonsterCharacterController&>(character.Locomotion()), data),
      _soundWaveAttackData(data),
      _character(&character) {
  _soundWaveFx = data.Prefab().Instantiate<ParticleCollideEventHandler>({.Parent = HeadBone(character)});
  // Subscribed once for the life of the attack, not per strike. The handler does not look at
  // _isEnabled, so a particle that touches something after End still stuns it.
  _soundWaveFx->OnParticleCollide().Subscribe(*this, [this](SceneObject& touched) { OnParticleCollide(touched); });
}

void StunSoundWaveAttack::Attack(const BTreeTarget& target) {
  _bTreeTarget = target;
  PlayClip();
}

void StunSoundWaveAttack::OnAnimEvent(const MeleeEventObject&) {
  if (!_soundWaveFx) return;
  if (_soundWaveFx->ParticleSystem) _soundWaveFx->ParticleSystem->Play();
  // Raised before Aim is started, because its loop tests the flag before the first turn.
  _isEnabled = true;
  // A second strike of the clip takes over the sound: the first one's source goes back first.
  ReleaseSound();
  _tempSource = PlayHeld(*_character, Data().OnAttack, _soundWaveFx->Self().Position());
  // A later strike in the same clip joins the running loop; a second one would turn the same wave
  // twice a frame.
  if (!_aiming.IsRunning()) _aiming = Run(Aim());
}

Task<> StunSoundWaveAttack::Aim() {
  while (_isEnabled && _bTreeTarget.Transform && _soundWaveFx) {
    // The wave's particles leave along its +y, so that axis is the one turned to the target.
    SceneObject& wave = _soundWaveFx->Self();
    // The quarter turn stands on the right and so applies first: it takes +y to +z, and
    // LookRotation then takes +z to the target. Swapping the factors would point the wave
    // elsewhere.
    wave.SetRotation(LookRotation(_bTreeTarget.Transform->Position() - wave.Position(), kUp) * Euler(90, 0, 0));
    co_await NextFrame();
  }
}

// Each touch counts by itself: two particles on one object stun it twice and add 2 to _landed. The
// monster's own damage provider is left out by its character id, since the wave starts at its
// head.
void StunSoundWaveAttack::OnParticleCollide(SceneObject& touched) {
  const Ref<world::IStunable> stunable = touched.Get<world::IStunable>();
  if (!stunable) return;
  if (const Ref<CharacterDamageProvider> provider = stunable.As<CharacterDamageProvider>();
      provider && provider->CharacterId() == _character->CharacterId()) {
    return;
  }
  stunable->Stun(_soundWaveAttackData.StunDuration, world::StunType::Default);
  ++_landed;
}

// Can be called before any strike, since missing effects and sounds are skipped. Aim is not
// cancelled; it leaves its loop at the next frame's check.
void StunSoundWaveAttack::End() {
  if (_soundWaveFx && _soundWaveFx->ParticleSystem) _soundWaveFx->ParticleSystem->Stop();
  ReleaseSound();
  _isEnabled = false;
}

void StunSoundWaveAttack::ReleaseSound() {
  // Emptying the field first means a repeated call finds null and cannot give the same source back
  // twice.
  const Ref<AudioSource> source = std::exchange(_tempSource, nullptr);
  const Ref<frame::IAudioService> audio = _character ? _character->AudioService() : nullptr;
  if (source && audio) audio->Release(source);
}

void GlimboFlashData::Describe(Fields& fields) {
  BaseMonsterAttackData::Describe(fields);
  REQUIRED_FIELD(Particle);
  FIELD(StunDuration);
  FIELD(ChildOffset);
  FIELD(UseAnimatorHead);
  FIELD(StartOffset);
  FIELD(CastSize);
  FIELD(OffsetVector);
  FIELD(HeadForward);
  // CastSize is the reach of the overlap sphere in StunPasses.
  fields.Check(CastSize > 0, "a flash needs a positive reach");
}

std::unique_ptr<MonsterAttackBase> GlimboFlashData::Create(Character& character) const {
  return std::make_unique<GlimboFlashAttack>(*this, character);
}

GlimboFlashAttack::GlimboFlashAttack(const GlimboFlashData& data, Character& character)
    : MonsterAttackBase(dynamic_cast<cast::MonsterCharacterController&>(character.Locomotion()), data),
      _attackData(data),
      _character(&character) {
  Ref<SceneObject> base = HeadBone(character);
  if (data.UseAnimatorHead) base = DrawnBone(character, HumanBone::Head);
  // The flash is parented to this object, so it turns along when Look rotates the screen.
  _tv = ChildByOffset(*base, data.ChildOffset);
  _flash = data.Particle.Instantiate<ParticleSystem>({.Parent = _tv});
}

void GlimboFlashAttack::Attack(const BTreeTarget& target) {
  _bTreeTarget = target;
  if (_flash) _flash->Play();
  PlayClip();
}

// Calls the strike handler directly, so stunning starts at once instead of waiting for a clip. The
// caller has to call End; otherwise the loops run for as long as the target's transform and the
// screen exist.
void GlimboFlashAttack::ManualAttack(const BTreeTarget& target) {
  _bTreeTarget = target;
  if (_flash) _flash->Play();
  OnAnimEvent(MeleeEventObject(_tv, {}));
}

void GlimboFlashAttack::OnAnimEvent(const MeleeEventObject&) {
  _isEnabled = true;
  // A target that died or was dropped between Attack and the strike gets no sound and starts no
  // loops.
  if (!_bTreeTarget.IsActive()) return;
  ReleaseSound();
  _tempSource = PlayHeld(*_character, Data().OnAttack, _flash ? _flash->Self().Position() : _tv->Position());
  if (!_looking.IsRunning()) _looking = Run(Look());
  if (!_stunning.IsRunning()) _stunning = Run(StunPasses());
}

Task<> GlimboFlashAttack::Look() {
  // The rest pose is local, so it stays right while the head moves. It is read only when the loop
  // starts, and the IsRunning check in OnAnimEvent keeps a second strike from saving a half-turned
  // pose in its place.
  _defaultTVRotation = _tv->LocalRotation();
  while (_isEnabled && _bTreeTarget.Transform && _tv) {
    const Vec3 forward = _tv->Rotation() * _attackData.HeadForward;
    const Vec3 toTarget = _bTreeTarget.Transform->Position() - _tv->Position();
    const float distance = Length(toTarget);
    // With the target practically at the screen's position there is no direction to divide out, so
    // forward is used for both ends and the turn is none.
    const Quat turn = FromToRotation(forward, distance < kEpsilon ? forward : toTarget / distance);
    _tv->SetRotation(Slerp(_tv->Rotation(), turn * _tv->Rotation(), Time().Delta() * kTurnRate));
    co_await NextFrame();
  }
  // Runs however the loop ended, by End or by a lost target, as long as the screen still exists.
  if (_tv) RotateTo(*_tv, _defaultTVRotation, kTurnBack, PoseSpace::Local);
}

// The id list lasts for one pass only: a character is stunned at most once per pass, and again in
// the next one if it is still in reach.
Task<> GlimboFlashAttack::StunPasses() {
  std::vector<uint32_t> ids;
  while (_isEnabled && _bTreeTarget.Transform && _tv) {
    // OffsetVector follows the screen's rotation and StartOffset scales it. With the defaults the
    // centre is one unit ahead, so a sphere of size 1 reaches from the screen to two units before
    // it.
    const Vec3 center = _tv->Position() + (_tv->Rotation() * _attackData.OffsetVector) * _attackData.StartOffset;
    // The limit counts colliders, not characters, so several parts of one body use up several of
    // the ten places.
    const std::vector<Ref<Collider>> found =
        OverlapSphere(center, _attackData.CastSize, {.Layers = Data().LayerMask(), .MaxHits = kMaxColliders});
    ids.clear();
    for (const Ref<Collider>& collider : found) {
      if (collider) StunOne(*collider, ids);
    }
    co_await Delay(kPass);
  }
}

void GlimboFlashAttack::StunOne(Collider& collider, std::vector<uint32_t>& ids) {
  Ref<world::IStunable> stunable = collider.Self().Get<world::IStunable>();
  if (!stunable) {
    // A collider may sit on a child object while the stunable is on the object that carries the
    // rigid body.
    const Ref<Rigidbody> body = collider.AttachedRigidbody();
    stunable = body ? body->Self().Get<world::IStunable>() : Ref<world::IStunable>();
  }
  if (!stunable) return;
  if (const Ref<world::ICharProvider> provider = stunable.As<world::ICharProvider>()) {
    if (provider->CharacterId() == _character->CharacterId()) return;
    // If an arm and a chest both report id 7, the first one stores it and the second returns here.
    // Stunables without a character id skip this test and are handled once per collider.
    if (std::ranges::find(ids, provider->CharacterId()) != ids.end()) return;
    ids.push_back(provider->CharacterId());
  }
  // Zero damage in the data makes the flash stun without hurting.
  if (const Ref<world::IDamagable> damagable = stunable.As<world::IDamagable>(); damagable && Data().Damage() > 0) {
    MeleeCustomData& details =
        MeleeCustomData::GetOne(this, SourceName(), true, false, true, false, world::MeleeDamageType::Blunt, nullptr);
    DamageArgs record(Data().Damage(), _character.Get(), collider.ClosestPoint(_tv->Position()), world::HitType::Melee,
                      {}, Random().InsideUnitSphere(), world::DamageType::Big, &details);
    damagable->GetDamage(record);
    // Released only after GetDamage, because the record passed to it points at these details.
    details.Release();
  }
  stunable->Stun(_attackData.StunDuration, world::StunType::Screen);
  ++_landed;
}

// Look sees the lowered flag on its next frame and turns the screen back. StunPasses may still be
// waiting out its 0.3 s and makes no further pass, unless a new strike raises the flag before
// then, in which case the same loop simply goes on.
void GlimboFlashAttack::End() {
  if (_flash) _flash->Stop();
  ReleaseSound();
  _isEnabled = false;
}

void GlimboFlashAttack::ReleaseSound() {
  const Ref<AudioSource> source = std::exchange(_tempSource, nullptr);
  const Ref<frame::IAudioService> audio = _character ? _character->AudioService() : nullptr;
  if (source && audio) audio->Release(source);
}

}  // namespace cast
