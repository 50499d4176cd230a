#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class AudioSource;
class SceneObject;
class SoundClip;

// Where the mix goes. Without a sound card the device cannot open, and the game plays on in silence.
enum class AudioBackend {
  Device,
  // Mixes into memory, for tests to hear: see TakeMix.
  Loopback,
  None,
};

// The world's sound: the listener, a pool of voices that playing AudioSources borrow, and a mixer whose pitch and
// volume act on every source. Reach it with SystemOf<AudioSystem>(). Playback time is counted on the frame clock, so
// what plays and for how long is the same with any backend, or none.
class AudioSystem final : public Object {
 public:
  static constexpr size_t kRememberedSounds = 1000;
  // The mixer's voices; a source that finds none free plays on unheard.
  static constexpr int kVoices = 64;
  // A source at this distance from the listener or nearer is heard at full volume; farther, it fades.
  static constexpr float kFullVolumeDistance = 15;

  AudioSystem();
  ~AudioSystem() override;

  // Closes the backend and opens another; what plays is cut off, and plays on from the next frame. A system starts
  // with none: whoever runs the game opens the one it wants.
  void UseBackend(AudioBackend backend);
  // What is open: None when the device could not be.
  AudioBackend Backend() const { return _backend; }

  // The listener takes the object's pose each frame; once the object is gone it stays where it was last.
  void FollowWithListener(Ref<SceneObject> object) { _listenerObject = object; }

  // Scales the pitch of every source, and so their speed: the game's speed. 0 holds every sound still.
  float Pitch() const { return _pitch; }
  void SetPitch(float pitch);
  // The master volume, 0 to 1.
  float Volume() const { return _volume; }
  void SetVolume(float volume);
  void SetMuted(bool muted);

  // The names of the clips started since the world began, oldest first, the last kRememberedSounds of them.
  const std::deque<std::string>& Played() const { return _played; }
  // With the loopback backend: what was mixed since the last call, stereo samples interleaved at kSampleRate. A minute
  // at most is kept.
  std::vector<float> TakeMix();

 private:
  friend class AudioSource;
  struct Device;

  // A fresh start is one more sound played; playing on after a pause is not.
  void Start(AudioSource& source, bool fresh);
  void Forget(AudioSource& source);
  void Update();
  void UpdateSource(AudioSource& source, float seconds);
  void Close();
  void ApplyMixer();
  void Duck();

  std::unique_ptr<Device> _device;
  AudioBackend _backend = AudioBackend::None;
  std::vector<Ref<AudioSource>> _sources;
  Ref<SceneObject> _listenerObject;
  Pose _listenerPose;
  float _pitch = 1;
  float _volume = 1;
  float _duck = 1;
  bool _muted = false;
  std::deque<std::string> _played;
};

}  // namespace engine
