/*
 * Keeps one sound's state, its place in the clip and a restart flag, while the audio system
 * advances the place and drives the voice. Play and UnPause enlist the source with that system;
 * Stop and Pause withdraw it, which gives its voice back. The restart flag makes the next update
 * set the voice to the stored place.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/scene/world.h"

namespace engine {

REGISTER_TYPE(AudioSource);

void AudioSource::Describe(Fields& fields) {
  FIELD(_clip);
  FIELD(_volume);
  FIELD(_pitch);
  FIELD(_loop);
  FIELD(_spatial);
  FIELD(_playOnEnable);
  fields.Check(_volume >= 0 && _volume <= 1, "the volume lies between 0 and 1");
  fields.Check(std::isfinite(_pitch), "the pitch must be a number");
}

void AudioSource::EnableStep() {
  if (_playOnEnable) Play();
}

void AudioSource::DisableStep() { Stop(); }

AudioSource::~AudioSource() {
  if (_state != State::Stopped || _voice >= 0) SystemOf<AudioSystem>().Forget(*this);
}

void AudioSource::SetClip(Asset<SoundClip> clip) {
  if (clip == _clip) return;
  // Stopping first gives back the voice, which still holds the old clip's buffer, and resets the
  // place.
  Stop();
  _clip = std::move(clip);
}

void AudioSource::Play() {
  if (!_clip || !IsActiveAndEnabled()) return;
  // The product decides the direction: a pitch of 1 under a mixer pitch of -1 starts at the end.
  _time = _pitch * SystemOf<AudioSystem>().Pitch() < 0 ? Length() : 0;
  _state = State::Playing;
  _restart = true;
  SystemOf<AudioSystem>().Start(*this, /*fresh=*/true);
}

void AudioSource::Stop() {
  if (_state == State::Stopped) return;
  _state = State::Stopped;
  _time = 0;
  SystemOf<AudioSystem>().Forget(*this);
}

void AudioSource::Pause() {
  if (_state != State::Playing) return;
  _state = State::Paused;
  SystemOf<AudioSystem>().Forget(*this);
}

void AudioSource::UnPause() {
  if (_state != State::Paused) return;
  _state = State::Playing;
  // Pausing gave the voice away, so whichever one comes next must be set to the kept place.
  _restart = true;
  SystemOf<AudioSystem>().Start(*this, /*fresh=*/false);
}

void AudioSource::SetTime(float seconds) {
  _time = Clamp(seconds, 0, Length());
  _restart = true;
}

float AudioSource::Length() const { return _clip ? _clip->Length() : 0; }

}  // namespace engine
