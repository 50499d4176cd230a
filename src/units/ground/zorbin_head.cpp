/*
 * Runs a unit's pop-out head: its pose, its health and the feedback to hits. Init must come first,
 * as it stores the services and hooks up the death handler that the other methods rely on.
 * ShowHead and HideHead then switch _headIsShown, which gates damage, the head's gun and the bar
 * alike. GetDamage filters a hit, remembers the gun behind it, passes it to the health and last
 * plays the reaction. Two tweens share the one spring: _pose for height and tilt, _gesture for
 * short moves such as shakes, bows and punches.
 */
#include "units/ground/zorbin_head.h"

#include "combat/weapons/range_weapon.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/tween/object_tween.h"
#include "frame/audio/audio_service.h"
#include "frame/effects/vfx_factory.h"
#include "frame/settings/graphic_settings.h"
#include "units/ground/zorbin_stabble.h"
#include "world/hud/hp_bar_element.h"
#include "world/paint/paint_link.h"

namespace cast {

REGISTER_TYPE(ZorbinHead);
REGISTER_TYPE(MorvoZorbinHead);

using world::HitType;

namespace {
// Seconds of the mesh's first absence.
constexpr float kFirstHide = 0.5f;
constexpr Vec3 kBarOffset{0, 1, 0};
}  // namespace

void ZorbinHead::Describe(Fields& fields) {
  REQUIRED_FIELD(_health);
  REQUIRED_FIELD(_collider);
  FIELD(_weapon);
  REQUIRED_FIELD(_spring);
  FIELD(_shownHeight);
  FIELD(_hiddenHeight);
  fields.Required("popTime", _popTime);
  fields.Required("stunTilt", _stunTilt);
  FIELD(_renderer);
  FIELD(_hpBar);
  FIELD(DamageThreshold);
  FIELD(EnableWithHideHead);
  FIELD(_tongueHolder);
  REQUIRED_FIELD(_tongueBone);
  FIELD(_getDamage);
  FIELD(_onEat);
  FIELD(_zorbinExplosion);
  FIELD(_zorbin);
  FIELD(_bloodVfx);
  FIELD(_explodeFX);
  FIELD(_isOneShot);
  fields.Check(_popTime > 0, "a head pops out or in over some time, which must be positive");
  fields.Check(_stunTilt >= 0 && _stunTilt < 90, "a stunned head tilts back by less than a right angle");
  fields.Check(!_collider || &_collider->Self() != &Self(),
               "a head's collider lies on an object of its own, so that hits reach the unit first");
}

// Starts the head tucked in; music is left alone, as nothing has been asked to play yet.
void ZorbinHead::CreateStep() { HideHead(false); }

void ZorbinHead::Inject(Scope& scope) { _paint = scope.Find<world::PaintLink>(); }

void ZorbinHead::Init(Ref<frame::IVFXFactory> vfxFactory, Ref<frame::IAudioService> audioService,
                      Ref<frame::IUiSettingsService> settingsService) {
  _vfxFactory = vfxFactory;
  _audioService = audioService;
  _uiSettingsService = settingsService;
  _health.Enable(false);
  _headIsShown = false;
  if (_tongueHolder) _tongueHolder->SetActive(false);
  EnableHeadRenderer(false);
  if (_hpBar) _hpBar->Init(_health, true, &Self(), kBarOffset, false);
  UpdateBar();
  _disposable = _health.OnDied()->Subscribe([this] { OnDead(); });
}

// The settings service comes from Init, so the bar follows the UI only if Init ran before this
// step.
void ZorbinHead::StartStep() {
  if (_uiSettingsService) {
    _uiSettingsService->OnCloseUi().Subscribe(*this, [this](bool closed) {
      _uiClosed = closed;
      UpdateBar();
    });
  }
  if (EnableWithHideHead) EnableHeadRenderer(false);
  // Init hides the mesh as well, so this delayed call is what brings it into view, whether or not
  // EnableWithHideHead is set.
  After(*this, kFirstHide, [this] { EnableHeadRenderer(true); });
}

// The death listener goes before the health is switched off, so that nothing the shutdown does can
// set off OnDead.
void ZorbinHead::DestroyStep() {
  _disposable.Dispose();
  _health.Disable();
}

// The collider and the flag change at once while the spring still needs _popTime to rise, so hits
// count from the very start of the pop. A head that is still stunned comes out tilted.
void ZorbinHead::ShowHead() {
  if (_collider) _collider->SetEnabled(true);
  _headIsShown = true;
  Pose(_shownHeight, _stunned ? _stunTilt : 0, _popTime);
  UpdateBar();
}

// The hidden pose is upright, but _stunned is kept, so a head hidden during a stun tilts again
// when it next comes out.
void ZorbinHead::HideHead(bool stopMusic) {
  if (_collider) _collider->SetEnabled(false);
  _headIsShown = false;
  if (stopMusic) StopPlayingMusic();
  Pose(_hiddenHeight, 0, _popTime);
  UpdateBar();
}

void ZorbinHead::UpdateBar() {
  if (_hpBar) _hpBar->Hide(!_headIsShown || _health.IsDead() || _uiClosed);
}

// Kills the running pose first so that two tweens never pull the spring at once, then starts from
// wherever it is now. Only the local height is driven; x and z keep their current values. OutBack
// overshoots the height slightly before settling, which gives the pop its bounce.
void ZorbinHead::Pose(float height, float tilt, float seconds) {
  if (!_spring) return;
  _pose.Kill();
  const Vec3 at = _spring->LocalPosition();
  _pose = Sequence(*_spring)
              .Append(MoveTo(*_spring, {at.x, height, at.z}, seconds, PoseSpace::Local).SetEase(Ease::OutBack))
              .Join(RotateTo(*_spring, Euler(0, 0, tilt), seconds, PoseSpace::Local));
}

void ZorbinHead::GetDamage(world::DamageArgs& args) {
  if (_thresholdFrame != Time().Frame()) ResetBlockDamage();
  // This stands before the stuck-blade case, so a blade, though it adds nothing to the threshold,
  // is still ignored for the rest of a frame that others have blocked.
  if (!_headIsShown || _blockDamage) return;
  // A blade stuck in the head bleeds it quietly: no sound, no shake, and no share of the frame's threshold.
  if (args.HitType == HitType::Melee && args.CustomData.As<ZorbinStabble>()) {
    PaintDecal(args);
    AccumulatedDamage += args.Amount;
    _health.GetDamage(args);
    return;
  }
  // A gun counts as a candidate for eating only when it hurt the head from range; a melee blow
  // with the same gun does not set it.
  const bool ranged =
      (args.HitType & (HitType::RayCast | HitType::Explosion | HitType::Elemental | HitType::Laser)) != HitType{};
  if (const Ref<RangeWeapon> gun = args.Sender.As<RangeWeapon>(); ranged && gun && gun->CanBeEated()) {
    LastDealDamageWeapon = gun;
  }
  // With a threshold of 50 and three hits of 30 in one frame, the sum goes 30, then 60, which sets
  // the block; the third hit is dropped and the head takes 60, not 50. At 0 or below there is no
  // limit.
  if (DamageThreshold > 0) {
    _thresholdFrame = Time().Frame();
    _accumulatedDamageThresholdFrame += args.Amount;
    // The hit that reaches the threshold still counts in full.
    if (_accumulatedDamageThresholdFrame >= DamageThreshold) _blockDamage = true;
  }
  // Summed before the health receives args by reference, so the total uses the amount as it
  // arrived.
  AccumulatedDamage += args.Amount;
  _health.GetDamage(args);
  // Elemental damage has been dealt by now; leaving here only spares the decal, sound, shake and
  // blood. A mixed hit type that includes Elemental leaves here too.
  if ((args.HitType & HitType::Elemental) == HitType::Elemental) return;
  PaintDecal(args);
  HitReaction(args);
}

// The sum and the block belong to the frame of the latest hit; the first hit of a later frame clears them.
void ZorbinHead::ResetBlockDamage() {
  _accumulatedDamageThresholdFrame = 0;
  _blockDamage = false;
}

void ZorbinHead::PaintDecal(const world::DamageArgs& args) {
  // The normal points out of the surface, so it is negated to make the decal face into it.
  if (_paint) _paint->HandleDecal(args.HitPoint, LookRotation(-args.Normal));
}

void ZorbinHead::HitReaction(const world::DamageArgs& args) {
  if (_audioService && !_getDamage.empty()) _audioService->PlayOneShot(_getDamage, Self().Position(), 1);
  // A shake is skipped while a gesture is still running, so rapid hits neither restart it nor cut
  // off a bow or punch. Sound and blood are not held back this way.
  if (_spring && !_gesture.IsActive()) {
    // A quick shake of the head on its spring.
    _gesture = Sequence(*_spring)
                   .Append(ScaleTo(*_spring, Vec3(1.12f, 0.88f, 1.12f), 0.06f))
                   .Append(ScaleTo(*_spring, Vec3(1), 0.12f));
  }
  if (_bloodVfx) {
    _bloodVfx->Self().SetPosition(args.HitPoint);
    // Stopped first so that the effect starts afresh at the new hit point.
    _bloodVfx->Stop();
    _bloodVfx->Play();
  }
}

void ZorbinHead::OnDead() {
  if (_explodeFX) _explodeFX->Play();
  UpdateBar();
  if (_audioService && _zorbinExplosion) _audioService->PlayOneShot(_zorbinExplosion, Self().Position(), 1);
}

void ZorbinHead::Shoot(Vec3 direction) {
  // A near-zero direction cannot be normalized into an aim, so no shot is fired for it.
  if (!_headIsShown || !_weapon || LengthSquared(direction) < kEpsilon) return;
  SceneObject& muzzle = _weapon->ShootOrigin();
  muzzle.SetRotation(LookRotation(Normalized(direction), kUp));
  _weapon->Shoot();
}

void ZorbinHead::ShowTongue() {
  _mouthOpen = true;
  if (_tongueHolder) _tongueHolder->SetActive(true);
}

void ZorbinHead::HideTongue() {
  _mouthOpen = false;
  if (_tongueHolder) _tongueHolder->SetActive(false);
  if (_audioService && _onEat) _audioService->PlayOneShot(_onEat, Self().Position(), 1);
}

void ZorbinHead::PlayMusic() {
  if (_zorbin) _zorbin->Play();
  if (!_spring) return;
  // A little bow to each side while the tune winds up.
  _gesture.Kill();
  // The middle leg swings 28 degrees in twice the time of the 14-degree legs, which keeps the sway
  // at an even pace. One loop lasts 1.4 seconds and both together 2.8.
  _gesture = Sequence(*_spring)
                 .Append(RotateTo(*_spring, Euler(0, 0, 14), 0.35f, PoseSpace::Local))
                 .Append(RotateTo(*_spring, Euler(0, 0, -14), 0.7f, PoseSpace::Local))
                 .Append(RotateTo(*_spring, Euler(0, 0, 0), 0.35f, PoseSpace::Local))
                 .SetLoops(2);
}

void ZorbinHead::StopPlayingMusic() {
  if (_zorbin) _zorbin->Stop();
}

bool ZorbinHead::IsPlayingMusic() const { return _zorbin && _zorbin->IsPlaying(); }

void ZorbinHead::SetIdle() {
  _gesture.Kill();
  // A shake killed halfway would leave the spring squashed or stretched, so its scale is put back
  // by hand.
  if (_spring) _spring->SetLocalScale(Vec3(1));
}

void ZorbinHead::PunchAnimation() {
  if (!_spring) return;
  _gesture.Kill();
  const Vec3 at = _spring->LocalPosition();
  _gesture = Sequence(*_spring)
                 .Append(MoveTo(*_spring, at + Vec3(-0.35f, 0, 0), 0.12f, PoseSpace::Local))
                 .Append(MoveTo(*_spring, at, 0.2f, PoseSpace::Local));
}

void ZorbinHead::StunAnimation(bool state) {
  _stunned = state;
  // While hidden only the flag is stored; ShowHead applies the tilt later.
  if (_headIsShown) Pose(_shownHeight, state ? _stunTilt : 0, _popTime);
}

void ZorbinHead::EnableHeadRenderer(bool status) {
  if (_renderer) _renderer->SetActive(status);
}

void MorvoZorbinHead::Describe(Fields& fields) {
  ZorbinHead::Describe(fields);
  REQUIRED_FIELD(_renderers);
  fields.Check(!_renderers.empty(), "a head drawn in several pieces names at least one");
}

// The base class calls this from Init and StartStep, so the pieces follow the same timing as a
// single mesh. The base's own _renderer is not touched here, so it has to be in the list if it
// should switch too.
void MorvoZorbinHead::EnableHeadRenderer(bool status) {
  for (const Ref<SceneObject>& renderer : _renderers) {
    if (renderer) renderer->SetActive(status);
  }
}

}  // namespace cast
