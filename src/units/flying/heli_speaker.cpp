/*
 * OnUpdate advances ShootTimer, while the attack sequence goes through its steps in order: a live
 * target in range, turn, timer, attack. The camera copter keeps that sequence and swaps only the
 * virtual steps RotateToTarget and OnAttack. The burst, the strike effect and the falling rotor
 * span many frames, so they run as tasks beside the sequence. Freezing and death both reach the
 * blades through the virtual SwitchBladesRotate, which the loudspeaker copter answers with its
 * animator and the camera copter with a flag.
 */
#include "units/flying/heli_speaker.h"

#include "characters/locomotion/particle_collide_event_handler.h"
#include "combat/weapons/range_weapon.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "frame/ai/tree_nodes.h"
#include "frame/audio/audio_service.h"
#include "units/flying/unit_effects.h"
#include "world/damage/stun.h"

namespace cast {

REGISTER_TYPE(HeliSpeaker);
REGISTER_TYPE(HeliCameraMinigun);
REGISTER_TYPE(HeliMonsterAction);

namespace {
constexpr float kWaveSeconds = 2.5f;
constexpr float kWaveRest = 1;
constexpr float kWaveVolume = 0.5f;
constexpr float kRotorMass = 20;
constexpr float kRotorLift = 0.1f;
constexpr float kRotorSeconds = 5;

}  // namespace

void HeliSpeaker::Describe(Fields& fields) {
  BaseFlying::Describe(fields);
  REQUIRED_FIELD(_soundWaves);
  FIELD(_particleCollideEventHandler);
  FIELD(_stunPower);
  FIELD(_animator);
  FIELD(_effectName);
  FIELD(_onMetalHit);
  FIELD(_soundWave);
  FIELD(_heliBladesPhysic);
  REQUIRED_FIELD(_bladesVisual);
  FIELD(_fireRate);
  FIELD(_selectable);
  world::CheckActionCount(fields, _selectable);
  fields.Check(_fireRate > 0, "a helicopter's fire rate is the seconds between attacks, and must be positive");
  fields.Check(_stunPower >= 0, "a stun's power is its seconds, and cannot be negative");
}

void HeliSpeaker::EnableStep() {
  BaseFlying::EnableStep();
  world::EnableAll(_selectable);
}

void HeliSpeaker::DisableStep() {
  world::DisposeAll(_selectable);
  BaseFlying::DisableStep();
}

void HeliSpeaker::OnStart() {
  // The call is virtual: the camera copter overrides it with nothing and so never listens for wave
  // hits.
  SubscribeParticle();
  // The physical rotor stays inactive until DropRotor swaps it in for the visible blades.
  if (_heliBladesPhysic) _heliBladesPhysic->Self().SetActive(false);
  // Must be read before OnUpdate first scales the multiplier. Read later, it would already contain
  // a speed factor, and the scaling would compound.
  _baseParticleSpeedMultiplier = _soundWaves->StartSpeedMultiplier();
}

void HeliSpeaker::SubscribeParticle() {
  if (!_particleCollideEventHandler) return;
  _particleCollideEventHandler->OnParticleCollide().Subscribe(
      _waveHits, [this](SceneObject& object) { OnParticleCollide(object); });
}

void HeliSpeaker::OnParticleCollide(SceneObject& object) {
  Ref<world::IStunable> stunable = object.Get<world::IStunable>();
  if (!stunable) {
    // The collider that was hit may be a child part, with the stun receiver on the object that
    // carries the rigidbody.
    if (const Ref<Collider> collider = object.Get<Collider>(); collider && collider->AttachedRigidbody()) {
      stunable = collider->AttachedRigidbody()->Self().Get<world::IStunable>();
    }
  }
  if (stunable) stunable->Stun(_stunPower, world::StunType::Default);
}

void HeliSpeaker::OnUpdate() {
  ShootTimer.Tick(Time().Delta());
  // Scales from the stored base, with the flight speed floored at 1 so that a hovering copter
  // keeps its normal waves. With a base of 2, a speed of 3 gives 6, while a speed of 0.5 still
  // gives 2.
  _soundWaves->SetStartSpeedMultiplier(_baseParticleSpeedMultiplier * std::max(Length(_rigidbody->Velocity()), 1.0f));
}

void HeliSpeaker::GetDamage(world::DamageArgs& args) {
  if (_audioService) _audioService->PlayOneShot(_onMetalHit, args.HitPoint, 1);
  // StrikeEffect takes its arguments by value, so the task can outlast this call and the caller's
  // args.
  Run(StrikeEffect(_vfxFactory, _effectName, args));
  _health.GetDamage(args);
}

void HeliSpeaker::Freeze(bool status) {
  // Without the check for death, the end of a freeze would set a dead copter's blades turning
  // again.
  if (!_health.IsDead()) SwitchBladesRotate(!status);
}

void HeliSpeaker::SwitchBladesRotate(bool status) {
  if (_animator) _animator->SetEnabled(status);
}

bool HeliSpeaker::RotorLoose() const { return _heliBladesPhysic && !_heliBladesPhysic->Self().Parent(); }

bool HeliSpeaker::BladesTurning() const { return _animator && _animator->IsEnabled(); }

BehaviourTreeBuilder& HeliSpeaker::AttackSequence(BehaviourTreeBuilder& builder) {
  return builder.Sequence("sequence")
      .Condition([this] { return CurrentClosest.IsActive() && DistanceToTarget() < _range; })
      .Do("Rotate to target", [this] { return RotateToTarget(); })
      .Do("TickShootTimer", [this] { return TickTimer(); })
      .Do("Attack", [this] { return OnAttack(); })
      .End();
}

NodeStatus HeliSpeaker::TickTimer() {
  return ShootTimer.TryFire(_fireRate) ? NodeStatus::Success : NodeStatus::Failure;
}

NodeStatus HeliSpeaker::RotateToTarget() {
  RotateToDir(DirToTarget());
  return NodeStatus::Success;
}

NodeStatus HeliSpeaker::OnAttack() {
  // The attack runs as its own task and the node succeeds at once, so the tree does not wait for
  // the burst.
  Run(AsyncAttack());
  return NodeStatus::Success;
}

Task<> HeliSpeaker::AsyncAttack() {
  // A burst and its rest hold the flag for 2.5 + 1 = 3.5 s, which fits in the default fire rate of
  // 4 s. With a shorter fire rate, an attack that comes due in that time is dropped, not queued.
  if (_isAttacking) co_return;
  // A target that is already stunned is let go instead of being blasted again.
  if (CurrentClosest.IsStunned()) {
    ResetTarget();
    co_return;
  }
  _isAttacking = true;
  Ref<AudioSource> voice = _audioService ? _audioService->Play(_soundWave, Self().Position(), kWaveVolume) : nullptr;
  // The waves and the voice end with the burst, also when the copter goes mid-burst.
  const auto quiet = [this, &voice] {
    if (_soundWaves) _soundWaves->Stop();
    if (voice && _audioService) _audioService->Release(voice);
    // Cleared so that a second run, when cutShort fires after a normal end, does not release the
    // same voice twice.
    voice = nullptr;
  };
  Finally cutShort(quiet);
  _soundWaves->Play();
  co_await Delay(kWaveSeconds);
  quiet();
  co_await Delay(kWaveRest);
  _isAttacking = false;
}

void HeliSpeaker::OnDeath(const world::DamageArgs&) {
  SwitchBladesRotate(false);
  if (_heliBladesPhysic) Run(DropRotor());
}

Task<> HeliSpeaker::DropRotor() {
  const Ref<Rigidbody> rotor = _heliBladesPhysic;
  SceneObject& blades = rotor->Self();
  // RotorLoose reads the missing parent as the sign that the rotor has come off.
  blades.SetParent(nullptr);
  // Loose in the yard, the rotor is the copter's to take away, however long the copter itself lasts.
  Finally sweep([rotor] {
    if (rotor) rotor->Self().Destroy();
  });
  _bladesVisual->SetActive(false);
  // Placed and given its mass, gravity and free axes while still inactive, so that it starts to
  // fall from where the visible blades were.
  blades.SetPosition(_bladesVisual->Position() + Self().Up() * kRotorLift);
  rotor->SetMass(kRotorMass);
  rotor->SetUseGravity(true);
  rotor->SetLocks(AxisLocks::None);
  blades.SetActive(true);
  co_await Delay(kRotorSeconds);
}

void HeliCameraMinigun::Describe(Fields& fields) {
  HeliSpeaker::Describe(fields);
  REQUIRED_FIELD(_weapon);
  REQUIRED_FIELD(_gunPivot);
  FIELD(_bladesSpeed);
}

void HeliCameraMinigun::GetDamage(world::DamageArgs& args) {
  // The copter's own bullets do it no harm and cause no sound or sparks.
  if (args.Sender == Ref<Object>(_weapon)) return;
  HeliSpeaker::GetDamage(args);
}

// Replaces the base update without calling it, so the timer has to be ticked here as well; the
// scaling of the waves is left out.
void HeliCameraMinigun::OnUpdate() {
  ShootTimer.Tick(Time().Delta());
  if (!_rotateBlades) return;
  _bladesVisual->SetLocalRotation(_bladesVisual->LocalRotation() * AngleAxis(_bladesSpeed * Time().Delta(), kForward));
}

void HeliCameraMinigun::RotateGun() {
  const Vec3 toTarget = DirToTarget();
  const Vec3 aim = Normalized({toTarget.x, toTarget.y, 0});
  // The barrel lies along the pivot's negative right axis. The correction stands on the left of
  // the product because it is measured in world space. A target with no offset in x and y gives no
  // direction, and the gun keeps its pose.
  if (LengthSquared(aim) > 0) _gunPivot->SetRotation(FromToRotation(-_gunPivot->Right(), aim) * _gunPivot->Rotation());
  RotateToDir({toTarget.x, 0, 0});
}

NodeStatus HeliCameraMinigun::RotateToTarget() {
  RotateGun();
  return NodeStatus::Success;
}

NodeStatus HeliCameraMinigun::OnAttack() {
  // Aims again just before the shot, so that the bullet leaves along the present direction to the
  // target.
  RotateGun();
  _weapon->Shoot();
  return NodeStatus::Success;
}

void HeliMonsterAction::Describe(Fields& fields) {
  SelectableAction::Describe(fields);
  REQUIRED_FIELD(monsterCharacterController);
}

void HeliMonsterAction::Do() {
  Toggle();
  // Toggle comes first, so the value read here is the new state.
  if (monsterCharacterController) monsterCharacterController->TreeState(IsActive().Value());
}

}  // namespace cast
