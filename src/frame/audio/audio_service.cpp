/*
 * Plays sounds through pooled audio sources kept under one holder object. The one-shot overloads
 * all lead to the one with setUp, which filters out muted, empty and repeated clips, plays the
 * rest and gives each source back after the clip's length. Play hands its source to the caller and
 * schedules no release. Changes of the time scale set the pitch of the whole audio system.
 */
#include "frame/audio/audio_service.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_clip.h"
#include "engine/scene/world.h"
#include "engine/tasks/task.h"
#include "frame/services/time_services.h"

namespace frame {

AudioFactory::AudioFactory()
    : _objectPool(
          [this] {
            const Ref<SceneObject> object = SceneObject::Create("AudioSource", Holder());
            const Ref<AudioSource> source = object->Add<AudioSource>();
            source->SetPlayOnEnable(false);
            source->SetSpatial(true);
            return source;
          },
          {.Taken =
               [](Ref<AudioSource>& source) {
                 // The last user may have changed any of these through setUp or the returned
                 // source, so they go back to defaults when a source is taken.
                 source->SetSpatial(true);
                 source->SetTime(0);
                 source->SetPitch(1);
                 source->SetVolume(1);
               },
           .IsUsable = [](const Ref<AudioSource>& source) { return source && !source->Self().IsDoomed(); }}) {}

void AudioFactory::Start() { Holder(); }

Ref<SceneObject> AudioFactory::Holder() {
  // Created only while the reference is empty, so Start and the pool can call this in either order
  // and share one holder.
  if (!_audioHolder) _audioHolder = SceneObject::Create("PooledAudioSources");
  return _audioHolder;
}

Ref<AudioSource> AudioFactory::Create() { return _objectPool.Take(); }

void AudioFactory::Release(Ref<AudioSource> source) {
  // A source that is gone or about to be destroyed must not go back into the pool.
  if (!source || source->Self().IsDoomed()) return;
  source->Stop();
  source->SetClip({});
  _objectPool.Return(source);
}

void AudioService::Initialize() {
  _timeScaleService.TimeScale().Subscribe(*this, [this](float speed) { SetPlaySpeed(speed); });
}

// Ends the pending waits of one-shots, which would otherwise go on to use this service.
void AudioService::Dispose() { _cancellationDisposable.EndActivities(); }

void AudioService::SetPlaySpeed(float speed) { SystemOf<AudioSystem>().SetPitch(speed); }

void AudioService::PlayOneShot(const Asset<SoundClip>& clip, Vec3 at, float volume) {
  PlayOneShot(clip, at, [volume](AudioSource& source) { source.SetVolume(volume); });
}

void AudioService::PlayOneShot(std::span<const Asset<SoundClip>> clips, Vec3 at, float volume) {
  // An empty set has no index to draw, so nothing plays.
  if (clips.empty()) return;
  PlayOneShot(clips[Random().Range(0, static_cast<int>(clips.size()))], at, volume);
}

void AudioService::PlayOneShot(const Asset<SoundClip>& clip, Vec3 at, const std::function<void(AudioSource&)>& setUp) {
  if (_muted || !clip) return;
  // Counted in frames, whichever step plays it, so a burst of pellets or of limbs hit at once sounds once.
  const int64_t frame = Time().Frame();
  // Old entries go first, so a clip still in the map played too recently and try_emplace refuses
  // it. If kDedupFrames were 3, a clip played on frame 10 would be dropped on 11 and 12 and heard
  // again on 13; dropped attempts do not extend the wait.
  std::erase_if(_activeClips, [frame](const auto& active) { return frame - active.second >= kDedupFrames; });
  if (!_activeClips.try_emplace(clip.get(), frame).second) return;

  const Ref<AudioSource> source = _audioFactory.Create();
  source->Self().SetPosition(at);
  source->SetClip(clip);
  // Runs after the clip and position are set but before Play, so its changes apply from the first
  // moment of the sound.
  if (setUp) setUp(*source);
  source->Play();
  // Scaled time: slow motion stretches the sound, and the source with it.
  _cancellationDisposable.Run([this, source, seconds = clip->Length()]() -> Task<> {
    co_await Delay(seconds);
    _audioFactory.Release(source);
  });
}

Ref<AudioSource> AudioService::Play(const Asset<SoundClip>& clip, Vec3 position, float volume) {
  const Ref<AudioSource> source = _audioFactory.Create();
  source->Self().SetPosition(position);
  source->SetClip(clip);
  source->SetVolume(volume);
  // While muted the caller still gets a prepared source, only not started, so the result needs no
  // special case.
  if (!_muted) source->Play();
  return source;
}

}  // namespace frame
