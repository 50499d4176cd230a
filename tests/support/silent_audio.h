#pragma once

#include <vector>

#include "frame/audio/audio_service.h"

namespace engine {

// An audio service that plays nothing and remembers the volumes of the one-shots it was asked for.
class SilentAudio final : public Object, public frame::IAudioService {
 public:
  void PlayOneShot(const Asset<SoundClip>&, Vec3, float volume) override { Volumes.push_back(volume); }
  void PlayOneShot(const Asset<SoundClip>&, Vec3, const std::function<void(AudioSource&)>&) override {}
  void PlayOneShot(std::span<const Asset<SoundClip>>, Vec3, float) override {}
  void Release(Ref<AudioSource>) override {}
  void Mute(bool) override {}
  void SetPlaySpeed(float) override {}
  Ref<AudioSource> Play(const Asset<SoundClip>&, Vec3, float) override { return {}; }

  std::vector<float> Volumes;
};

}  // namespace engine
