/*
 * The countdown is a tween running from the full duration down to 0. Each tick updates the fill
 * bar, the whole seconds and the beep, and completion calls Explosion. Killing the tween is how a
 * restart, Stop and disabling all cancel the blast. The display is hidden until the first
 * StartTimer and is placed again every late step.
 */
#include "combat/weapons/c4_weapon.h"

#include <cmath>

#include "combat/weapons/snap.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "frame/audio/audio_service.h"
#include "world/messages/bus_messages.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(C4Weapon);

void C4Weapon::Describe(Fields& fields) {
  ExplosionWeapon::Describe(fields);
  FIELD(_canvas);
  FIELD(_fillImage);
  FIELD(_activateAudio);
  FIELD(_beep);
  FIELD(_snap);
}

void C4Weapon::StartStep() {
  if (_canvas) {
    _offset = _canvas->LocalPosition();
    _canvas->SetActive(false);
  }
  if (_snap) _snap->Init(AudioService());
}

void C4Weapon::DisableStep() {
  ExplosionWeapon::DisableStep();
  _tween.Kill();
}

std::optional<ActionList> C4Weapon::GetActions() {
  Bus().Publish(world::MessageC4Menu{this});
  return std::nullopt;
}

void C4Weapon::StartTimer(float duration) {
  if (_canvas) _canvas->SetActive(true);
  // The old countdown must go first, or its completion would still set off the charge at the
  // earlier time.
  _tween.Kill();
  PlayHere(_activateAudio, 0.8f);
  _maxValue = duration;
  // Set before the first tick, so readers see the new time at once; 4.2 s shows as 5.
  _currentTimer.Set(static_cast<int>(std::ceil(duration)));
  _tween = TweenValue(Self(), duration, 0.0f, duration, [this](float left) { OnTick(left); })
               .SetEase(Ease::Linear)
               .OnComplete([this] { Explosion(); });
}

void C4Weapon::Stop() { _tween.Kill(); }

void C4Weapon::OnTick(float left) {
  if (_fillImage && _maxValue > 0) {
    const Vec3 scale = _fillImage->LocalScale();
    // Never below 0.001, so the bar does not collapse to zero width. With 2.5 of 10 seconds left
    // the scale is 0.25.
    _fillImage->SetLocalScale({std::max(left / _maxValue, 0.001f), scale.y, scale.z});
  }
  _currentTimer.Set(static_cast<int>(std::ceil(left)));
  if (left > kBeepTo && left < kBeepFrom && !_beepPlayed) {
    _beepPlayed = true;
    PlayHere(_beep, 0.6f);
  }
}

// Through the scene's sound service, else through the charge's own source.
void C4Weapon::PlayHere(const Asset<SoundClip>& clip, float volume) {
  if (const Ref<frame::IAudioService> audio = AudioService())
    return audio->PlayOneShot(clip, Self().Position(), volume);
  if (const Ref<AudioSource> source = Self().Get<AudioSource>(); source && clip) {
    source->SetVolume(volume);
    source->Play(clip);
  }
}

void C4Weapon::LateStep() {
  if (!_canvas) return;
  // The offset is added in world axes and the rotation is fixed, so the display keeps its place
  // and facing however the charge is turned.
  _canvas->SetPositionAndRotation(Self().Position() + _offset, LookRotation({0, 0, -1}));
}

}  // namespace cast
