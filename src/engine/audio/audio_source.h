#pragma once

#include "engine/content/asset.h"
#include "engine/scene/component.h"

namespace engine {

class SoundClip;

// Plays a clip from where its object stands, or flat, the same in both ears. What it plays is heard from the end of
// the frame on. It stops when disabled.
//
// Pitch scales speed and tone together, and so does the mixer's (AudioSystem::SetPitch); their product is what plays.
// A negative product plays the clip backwards. Its size is held between kLowestPitch and kHighestPitch, the range
// that the mixer renders well; below kLowestPitch the sound holds still where it is.
class AudioSource final : public Component {
 public:
  static constexpr float kLowestPitch = 0.05f;
  static constexpr float kHighestPitch = 4;

  void Describe(Fields& fields) override;
  void EnableStep() override;
  void DisableStep() override;
  ~AudioSource() override;

  const Asset<SoundClip>& Clip() const { return _clip; }
  // A new clip stops the old one.
  void SetClip(Asset<SoundClip> clip);
  // 0 to 1.
  float Volume() const { return _volume; }
  void SetVolume(float volume) { _volume = Clamp01(volume); }
  float Pitch() const { return _pitch; }
  void SetPitch(float pitch) { _pitch = pitch; }
  void SetLooping(bool loop) { _loop = loop; }
  // Heard from the object's place, fainter with distance; otherwise flat, at its own volume wherever it is.
  void SetSpatial(bool spatial) { _spatial = spatial; }
  void SetPlayOnEnable(bool play) { _playOnEnable = play; }

  // From the start, or from the end when the pitch is negative. Without a clip, or while disabled, nothing plays.
  void Play();
  void Play(Asset<SoundClip> clip) {
    SetClip(std::move(clip));
    Play();
  }
  void Stop();
  // Keeps the place, for UnPause to play on from.
  void Pause();
  void UnPause();
  // Playing and not paused: true from Play until the clip has ended, for ever when it loops.
  bool IsPlaying() const { return _state == State::Playing; }
  bool IsPaused() const { return _state == State::Paused; }
  // The place in the clip, in seconds from its start.
  float Time() const { return _time; }
  void SetTime(float seconds);
  // The clip's length in seconds at a pitch of 1; 0 without a clip.
  float Length() const;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Playing, Paused };

  Asset<SoundClip> _clip;
  float _volume = 1;
  float _pitch = 1;
  bool _loop = false;
  bool _spatial = true;
  bool _playOnEnable = false;

  State _state = State::Stopped;
  float _time = 0;
  // The voice that the system lent, and how it was set going; -1 for none.
  int _voice = -1;
  bool _voiceBackwards = false;
  bool _voiceHeld = false;
  bool _restart = false;
};

}  // namespace engine
