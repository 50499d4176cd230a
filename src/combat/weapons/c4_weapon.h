#pragma once

// The timed sticky charge. A double tap asks the sandbox for the keypad instead of an action menu; the keypad
// starts and stops its countdown, which shows on a small display over the charge and ends in the blast. It sticks to
// what it is dropped on and never goes off by a knock.

#include "combat/weapons/explosion_weapon.h"
#include "engine/tween/tween.h"

namespace cast {

class Snap;

class C4Weapon final : public ExplosionWeapon {
 public:
  // The warning beep sounds once, when the time left first falls between these.
  static constexpr float kBeepFrom = 2;
  static constexpr float kBeepTo = 1;

  void Describe(Fields& fields) override;
  void StartStep() override;
  void DisableStep() override;
  void LateStep() override;

  // Starts or restarts the countdown of `duration` seconds of game time.
  void StartTimer(float duration);
  // Ends a running countdown without the blast; the display keeps what it showed.
  void Stop();
  // Whole seconds left, rounded up.
  const Property<int>& CurrentTimer() const { return _currentTimer; }
  bool IsCounting() const { return _tween.IsPlaying(); }
  bool BeepPlayed() const { return _beepPlayed; }

 protected:
  std::optional<ActionList> GetActions() override;
  bool ExplodesOnImpact() const override { return false; }

 private:
  void OnTick(float left);
  void PlayHere(const Asset<SoundClip>& clip, float volume);

  Ref<SceneObject> _canvas;
  // Scaled along x by the fraction of time left.
  Ref<SceneObject> _fillImage;
  Asset<SoundClip> _activateAudio;
  Asset<SoundClip> _beep;
  Ref<Snap> _snap;
  Property<int> _currentTimer;
  Tween _tween;
  float _maxValue = 0;
  Vec3 _offset{};
  bool _beepPlayed = false;
};

}  // namespace cast
