/*
 * Runs two titan attacks, a punch and a chest laser, each created from its data asset and keeping
 * a reference to it, so the asset must outlive the attack. The punch does its work inside the
 * animation event. The laser stores its target in Attack, and the clip's event starts Shoot, a
 * task that aims, charges, aims again and fires. Its damage dealer then reports back to the
 * attack, which counts the hits and supplies the data for the delayed flare.
 */
#include "characters/titan/titan_attacks.h"

#include "characters/character.h"
#include "characters/parts/character_part.h"
#include "combat/weapons/hit_scan_weapon.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/scenery.h"
#include "engine/scene/world.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "world/damage/char_provider.h"
#include "world/damage/melee_custom_data.h"

namespace cast {

using namespace engine;
using world::DamageArgs;
using world::IDamagable;
using world::MeleeCustomData;

REGISTER_TYPE(TitanAttackData);
REGISTER_TYPE(TitanLaserAttackData);

namespace {
// The part the laser sits on: the chest, or the first part when a body has no chest.
SceneObject& ChestOf(Character& character) {
  for (const Ref<CharacterPart>& part : character.Parts()) {
    if (part && part->Self().Name() == "Chest") return part->Self();
  }
  // A body without parts carries the laser on the character's own object.
  return character.Parts().empty() ? character.Self() : character.Parts().front()->Self();
}
}  // namespace

void TitanAttackData::Describe(Fields& fields) {
  BaseMonsterAttackData::Describe(fields);
  FIELD(ImpulseForce);
}

std::unique_ptr<MonsterAttackBase> TitanAttackData::Create(Character& character) const {
  return std::make_unique<TitanAttack>(*this, character);
}

TitanAttack::TitanAttack(const TitanAttackData& data, Character& character)
    : DefaultMonsterAttack(data, character), _attackData(data) {}

void TitanAttack::OnAnimEvent(const MeleeEventObject& args) {
  PlayEffects(args);
  CastBox(args);
  // Shakes whether or not the box struck anything. The random length lies between 0 and 1, so an
  // ImpulseForce of 0.3 gives at most 0.3, and a length of 0.5 gives 0.15.
  if (Camera* camera = SystemOf<Scenery>().MainCamera(); camera && _attackData.ImpulseForce > 0)
    camera->Shake(Length(Random().InsideUnitSphere()) * _attackData.ImpulseForce);
}

// A titan's blow is a big one, which hurts anyone but another titan twice as much.
void TitanAttack::Damage(const MeleeEventObject& args, IDamagable& damagable, Ref<Collider>) {
  Strike(args, damagable, Data().Damage(), world::DamageType::Big);
}

void TitanLaserAttackData::Describe(Fields& fields) {
  BaseMonsterAttackData::Describe(fields);
  REQUIRED_FIELD(LaserWeaponPrefab);
  FIELD(PreparingSound);
  FIELD(EffectName);
  FIELD(EffectSound);
}

std::unique_ptr<MonsterAttackBase> TitanLaserAttackData::Create(Character& character) const {
  return std::make_unique<LaserFromBodyAttack>(*this, character);
}

TitanLaserScanDamageDealer::TitanLaserScanDamageDealer(HitScanWeapon& weapon, float damage, float unpin, float hitForce,
                                                       LaserFromBodyAttack& attack, world::HitType hitType)
    : AbstractHitScanDamageDealer(weapon, damage, unpin, hitForce, hitType), _laserFromBodyAttack(&attack) {}

// Returns early for the titan's own parts, before the base class can deal damage or mark the ray
// as blocked. Targets that are no character's part fail the cast and take the ordinary path.
bool TitanLaserScanDamageDealer::HandleDamage(const RaycastHit& hit, uint32_t& charId, bool& isBlocking,
                                              IDamagable& damagable) {
  const auto* part = dynamic_cast<const world::ICharProvider*>(&damagable);
  if (part && _laserFromBodyAttack && part->CharacterId() == _laserFromBodyAttack->Owner().CharacterId()) return true;
  return AbstractHitScanDamageDealer::HandleDamage(hit, charId, isBlocking, damagable);
}

void TitanLaserScanDamageDealer::OnDamage(const RaycastHit& hit, IDamagable&) {
  if (!_laserFromBodyAttack) return;
  _laserFromBodyAttack->CountHit();
  // Passed to the task as arguments, not captured: arguments are copied into the coroutine, while
  // captures would die with the lambda at the end of the statement.
  const Ref<LaserFromBodyAttack> attack = _laserFromBodyAttack;
  const Vec3 at = hit.Point;
  // The flare follows the beam a moment later, and is dropped with the titan.
  attack->Owner().Run([](Ref<LaserFromBodyAttack> attack, Vec3 at) -> Task<> {
    co_await Delay(kImpactDelay);
    // The attack may have gone during the delay, and everything below reads from it.
    if (!attack) co_return;
    Character& titan = attack->Owner();
    const TitanLaserAttackData& data = attack->LaserData();
    const Ref<frame::IVFXFactory> factory = titan.VFXFactory();
    Ref<ParticleSystem> flare;
    // Leaving here also skips the sound and the titan's BigTakeDamage effect, so they depend on a
    // flare being found.
    if (!factory || data.EffectName.empty() || !factory->TryGetParticle(data.EffectName, flare)) co_return;
    flare->Self().SetPosition(at);
    flare->Play();
    factory->AutoRelease(data.EffectName, flare);
    if (const Ref<frame::IAudioService> audio = titan.AudioService(); audio && data.EffectSound)
      audio->PlayOneShot(data.EffectSound, at, 1);
    if (titan.BigTakeDamage) titan.BigTakeDamage->Play();
  }(attack, at));
}

// The titan must move by a MonsterCharacterController; with another kind of locomotion the
// reference cast throws.
LaserFromBodyAttack::LaserFromBodyAttack(const TitanLaserAttackData& data, Character& character)
    : MonsterAttackBase(dynamic_cast<MonsterCharacterController&>(character.Locomotion()), data),
      _titanLaserAttackData(data),
      _character(&character) {
  _laserWeapon = data.LaserWeaponPrefab.Instantiate<HitScanWeapon>({.Parent = &ChestOf(character)});
  if (!_laserWeapon) throw std::runtime_error("a chest laser's template needs a hit-scan gun at its root");
  HitScanWeapon& laser = *_laserWeapon;
  // Damage, unpin and force come from the gun's template, not from the attack's data.
  auto dealer = std::make_unique<TitanLaserScanDamageDealer>(laser, laser.Damage(), laser.Unpin(), laser.HitForce(),
                                                             *this, world::HitType::Laser);
  // Must come before the move below, which leaves dealer empty.
  dealer->AddMeta(this);
  laser.Set(std::move(dealer));
}

void LaserFromBodyAttack::Attack(const BTreeTarget& target) {
  // Stored before the clip starts, since the clip's event leads to Shoot, which reads it.
  _bTreeTarget = target;
  PlayClip();
}

// The event returns at once while the charge runs on the character.
void LaserFromBodyAttack::OnAnimEvent(const MeleeEventObject&) { _character->Run(Shoot()); }

void LaserFromBodyAttack::AimAt(Vec3 point) {
  SceneObject& origin = _laserWeapon->ShootOrigin();
  const Vec3 direction = point - origin.Position();
  // With the point right at the muzzle there is no direction, so the last aim stays.
  if (Length(direction) > kEpsilon) origin.SetRotation(LookRotation(direction, kUp));
}

Task<> LaserFromBodyAttack::Shoot() {
  if (!_laserWeapon) co_return;
  if (const Ref<frame::IAudioService> audio = _character->AudioService(); audio && _titanLaserAttackData.PreparingSound)
    audio->PlayOneShot(_titanLaserAttackData.PreparingSound, _character->Body().Position(), 1);
  // A target that goes during the charge leaves the laser on its last aim.
  Vec3 aim = _bTreeTarget.Transform ? _bTreeTarget.Transform->Position()
                                    : _laserWeapon->ShootOrigin().Position() + _laserWeapon->ShootOrigin().Forward();
  // Turns the gun before the flash, so that the charge already points at the target. With no
  // target, aim is one step ahead of the muzzle and the direction does not change.
  AimAt(aim);
  if (const Ref<ParticleSystem> flash = _laserWeapon->MuzzleFlash()) flash->Play();
  co_await Delay(kChargeSeconds);
  // The gun may have been destroyed during the 0.7 s wait.
  if (!_laserWeapon) co_return;
  if (_bTreeTarget.Transform) aim = _bTreeTarget.Transform->Position();
  // Follows a target that moved while the laser charged: one that went from x = 10 to x = 12 is
  // shot at 12.
  AimAt(aim);
  _laserWeapon->Shoot();
}

}  // namespace cast
