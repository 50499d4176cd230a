#pragma once

// The scene's sound effects: pooled sources placed in the scene, one start of a clip in any 4 frames, and a mixer
// whose pitch follows the game's speed, so that slow motion slows and lowers the sound too.

#include <functional>
#include <map>
#include <span>

#include "engine/container/scope.h"
#include "engine/content/asset.h"
#include "engine/core/object_pool.h"
#include "engine/math/math.h"

namespace engine {
class AudioSource;
class SoundClip;
}  // namespace engine

namespace frame {

using namespace engine;

class ITimeScaleService;

class IAudioFactory : public Interface {
 public:
  // A stopped source at pitch 1, spatial, from its start; a new one when none is free.
  virtual Ref<AudioSource> Create() = 0;
  // Stops the source, clears its clip and keeps it for the next Create.
  virtual void Release(Ref<AudioSource> source) = 0;
};

class AudioFactory final : public Service, public IAudioFactory {
 public:
  AudioFactory();

  // Makes the "PooledAudioSources" object the sources live under.
  void Start() override;
  Ref<AudioSource> Create() override;
  void Release(Ref<AudioSource> source) override;
  int KeptCount() const { return _objectPool.KeptCount(); }

 private:
  Ref<SceneObject> Holder();

  Ref<SceneObject> _audioHolder;
  ObjectPool<Ref<AudioSource>> _objectPool;
};

class IAudioService : public Interface {
 public:
  // Plays the clip once at a world position and gives the source back when it has played. Dropped while muted, and
  // when the same clip started within the last kDedupFrames frames.
  virtual void PlayOneShot(const Asset<SoundClip>& clip, Vec3 at, float volume) = 0;
  // The same, with `setUp` shaping the source (its volume, whether it is heard flat) before it starts.
  virtual void PlayOneShot(const Asset<SoundClip>& clip, Vec3 at, const std::function<void(AudioSource&)>& setUp) = 0;
  // One clip of the list, at random; an empty list plays nothing.
  virtual void PlayOneShot(std::span<const Asset<SoundClip>> clips, Vec3 at, float volume) = 0;
  // Stops a source that Play gave and returns it to the pool.
  virtual void Release(Ref<AudioSource> source) = 0;
  // Acts on sounds started from now on.
  virtual void Mute(bool status) = 0;
  virtual void SetPlaySpeed(float speed) = 0;
  // Plays a clip on a pooled source that the caller keeps and hands to Release. Silent while muted.
  virtual Ref<AudioSource> Play(const Asset<SoundClip>& clip, Vec3 position, float volume) = 0;
};

class AudioService final : public Service, public IAudioService {
 public:
  static constexpr int kDedupFrames = 4;

  AudioService(IAudioFactory& audioFactory, const ITimeScaleService& timeScaleService)
      : _audioFactory(audioFactory), _timeScaleService(timeScaleService) {}

  // From here on the mixer's pitch is the game's speed.
  void Initialize() override;
  void Dispose() override;

  void PlayOneShot(const Asset<SoundClip>& clip, Vec3 at, float volume) override;
  void PlayOneShot(const Asset<SoundClip>& clip, Vec3 at, const std::function<void(AudioSource&)>& setUp) override;
  void PlayOneShot(std::span<const Asset<SoundClip>> clips, Vec3 at, float volume) override;
  void Release(Ref<AudioSource> source) override { _audioFactory.Release(source); }
  void Mute(bool status) override { _muted = status; }
  void SetPlaySpeed(float speed) override;
  Ref<AudioSource> Play(const Asset<SoundClip>& clip, Vec3 position, float volume) override;

 private:
  IAudioFactory& _audioFactory;
  const ITimeScaleService& _timeScaleService;
  // Each clip started lately, with the frame it started in.
  std::map<const SoundClip*, int64_t> _activeClips;
  bool _muted = false;
  // Ends the pending waits that give sources back.
  Lifetime _cancellationDisposable;
};

}  // namespace frame
