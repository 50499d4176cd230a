#pragma once

// The head of a ground unit: a green head on a spring that pops out of the box and back in. It carries the unit's
// health and floating bar and a gun of its own, sings the unit's song, shows a tongue to eat guns, and decides which
// hits count: a hidden head takes nothing, and with a threshold a frame's hits stop counting once they reach it.
// The unit routes hits on its head's collider here; the head does not sit on that collider's object, so a hit
// always passes through the unit first.

#include <vector>

#include "engine/content/asset.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "world/damage/damage_args.h"
#include "world/damage/health.h"

namespace engine {
class AudioSource;
class Collider;
class ParticleSystem;
class SoundClip;
}  // namespace engine

namespace frame {
class IAudioService;
class IUiSettingsService;
class IVFXFactory;
}  // namespace frame

namespace world {
class HpBarElement;
class PaintLink;
}  // namespace world

namespace cast {

using namespace engine;

class RangeWeapon;

class ZorbinHead : public Component, public world::IDamagable {
 public:
  void Describe(Fields& fields) override;
  void CreateStep() override;
  // Takes the scene's blood painter.
  void Inject(engine::Scope& scope) override;
  void StartStep() override;
  void DestroyStep() override;

  // From the unit's start-up: keeps the services, renews the health's signals (so subscribe after this), hides the
  // mesh and the tongue, binds the bar and listens for the head's own death.
  void Init(Ref<frame::IVFXFactory> vfxFactory, Ref<frame::IAudioService> audioService,
            Ref<frame::IUiSettingsService> settingsService);

  void ShowHead();
  void HideHead(bool stopMusic);
  void GetDamage(world::DamageArgs& args) override;
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Strong; }
  // Aims the head's gun along `direction` and fires it once; nothing while hidden.
  void Shoot(Vec3 direction);
  void ShowTongue();
  // Closes the mouth and plays the eating sound.
  void HideTongue();
  void PlayMusic();
  void StopPlayingMusic();
  bool IsPlayingMusic() const;
  // Back to the resting pose, unless it is there already.
  void SetIdle();
  void PunchAnimation();
  void StunAnimation(bool state);
  virtual void EnableHeadRenderer(bool status);

  world::IHealth& Health() { return _health; }
  world::Health& HealthRecord() { return _health; }
  Ref<engine::Collider> Collider() const { return _collider; }
  Ref<SceneObject> TongueBone() const { return _tongueBone; }
  Ref<world::HpBarElement> HpBar() const { return _hpBar; }
  Ref<frame::IVFXFactory> VfxFactory() const { return _vfxFactory; }
  bool IsOneShot() const { return _isOneShot; }
  bool HeadIsShown() const { return _headIsShown; }
  bool IsMouthOpen() const { return _mouthOpen; }

  // The last gun that may be eaten and hurt the head; the unit clears it once it has eaten it.
  Ref<RangeWeapon> LastDealDamageWeapon;
  // Damage summed since the unit last set it to 0; the unit reacts to heavy damage.
  float AccumulatedDamage = 0;
  // More than this summed is heavy damage, which the unit's tree answers.
  static constexpr float kHeavyDamage = 80;
  bool TookHeavyDamage() const { return AccumulatedDamage > kHeavyDamage; }
  // Above 0: what the head takes within one frame before it ignores that frame's further hits.
  float DamageThreshold = -1;
  bool EnableWithHideHead = false;

 private:
  void OnDead();
  void ResetBlockDamage();
  void PaintDecal(const world::DamageArgs& args);
  void HitReaction(const world::DamageArgs& args);
  // The bar shows while the head is out and alive and the player's UI is open.
  void UpdateBar();
  // Moves the spring to a height and tilt, replacing the move under way.
  void Pose(float height, float tilt, float seconds);

  world::Health _health;
  Ref<engine::Collider> _collider;
  Ref<RangeWeapon> _weapon;
  // What pops out: the spring and the head on it, tweened between the two heights.
  Ref<SceneObject> _spring;
  float _shownHeight = 0.6f;
  float _hiddenHeight = 0;
  // Seconds of the spring's pop out or in, and the degrees a stunned head lolls back.
  float _popTime = 0;
  float _stunTilt = 0;
  Ref<SceneObject> _renderer;
  Ref<world::HpBarElement> _hpBar;
  Ref<SceneObject> _tongueHolder;
  Ref<SceneObject> _tongueBone;
  std::vector<Asset<SoundClip>> _getDamage;
  Asset<SoundClip> _onEat;
  Asset<SoundClip> _zorbinExplosion;
  Ref<AudioSource> _zorbin;
  Ref<ParticleSystem> _bloodVfx;
  Ref<ParticleSystem> _explodeFX;
  bool _isOneShot = false;

  bool _headIsShown = false;
  bool _mouthOpen = false;
  bool _stunned = false;
  bool _uiClosed = false;
  Ref<frame::IAudioService> _audioService;
  Ref<frame::IUiSettingsService> _uiSettingsService;
  Ref<frame::IVFXFactory> _vfxFactory;
  Ref<world::PaintLink> _paint;
  Subscription _disposable;
  float _accumulatedDamageThresholdFrame = 0;
  bool _blockDamage = false;
  int64_t _thresholdFrame = -1;
  Tween _pose;
  Tween _gesture;
};

// A head drawn in several pieces that show and hide together, as the spider's body and head are.
class MorvoZorbinHead final : public ZorbinHead {
 public:
  void Describe(Fields& fields) override;
  void EnableHeadRenderer(bool status) override;

 private:
  std::vector<Ref<SceneObject>> _renderers;
};

}  // namespace cast
