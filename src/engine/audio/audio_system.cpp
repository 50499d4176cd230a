/*
 * Plays the enlisted sources through OpenAL, either to a sound device or into memory. Once a
 * frame, in the presentation phase, the update places the listener, advances each source's clock,
 * matches its voice to it, sets the overall gain and renders the loopback mix. The clocks are the
 * truth and the voices follow them, so a source without a voice or device still runs and ends on
 * time. Sources hold voice numbers that index the open device's list, so closing the device must
 * clear them.
 */
#include "engine/audio/audio_system.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Sixty seconds of stereo, counted in single samples rather than in frames.
constexpr size_t kLongestMix = 60 * kSampleRate * 2;
constexpr float kFarthest = 200;

// OpenAL's space is right-handed and ours is left-handed: mirroring z keeps left and right where they belong.
std::array<ALfloat, 3> ToAl(Vec3 v) { return {v.x, v.y, -v.z}; }

// Slot 2 with generation 5 becomes 2 * 2^32 + 5, so clips that share a slot but not a generation
// get separate buffers.
uint64_t KeyOf(const SoundClip& clip) { return uint64_t{clip.Id().Slot} << 32 | clip.Id().Generation; }

}  // namespace

struct AudioSystem::Device {
  struct Buffers {
    ObjectId Clip;
    ALuint Forwards = 0;
    ALuint Backwards = 0;
  };

  ALCdevice* Handle = nullptr;
  ALCcontext* Context = nullptr;
  LPALCRENDERSAMPLESSOFT RenderSamples = nullptr;
  std::vector<ALuint> Voices;
  // Indices into Voices, not OpenAL names; sources keep the same indices in _voice.
  std::vector<int> FreeVoices;
  std::map<uint64_t, Buffers> Buffers;
  std::vector<float> Mix;
  // The part of a frame still owed, carried from one render to the next.
  double Unrendered = 0;

  // The order matters: a context must not be current when it is destroyed, and it must be gone
  // before its device closes.
  ~Device() {
    alcMakeContextCurrent(nullptr);
    if (Context) alcDestroyContext(Context);
    if (Handle) alcCloseDevice(Handle);
  }

  // Sets up the context on an open device; false when it will not.
  bool Begin(const ALCint* attributes) {
    Context = alcCreateContext(Handle, attributes);
    if (!Context || !alcMakeContextCurrent(Context)) return false;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
  }

  // Voices are made one at a time as they are needed, up to kVoices, and reused after that.
  // Returns -1 when all are lent out or OpenAL will not make another.
  int Borrow() {
    if (FreeVoices.empty() && Voices.size() < kVoices) {
      ALuint voice = 0;
      alGenSources(1, &voice);
      if (alGetError() != AL_NO_ERROR) return -1;
      alSourcef(voice, AL_REFERENCE_DISTANCE, kFullVolumeDistance);
      alSourcef(voice, AL_MAX_DISTANCE, kFarthest);
      Voices.push_back(voice);
      FreeVoices.push_back(static_cast<int>(Voices.size()) - 1);
    }
    if (FreeVoices.empty()) return -1;
    const int voice = FreeVoices.back();
    FreeVoices.pop_back();
    return voice;
  }

  // The voice must be stopped before its buffer can be detached.
  void GiveBack(int voice) {
    alSourceStop(Voices[voice]);
    alSourcei(Voices[voice], AL_BUFFER, 0);
    FreeVoices.push_back(voice);
  }

  // The clip's buffer, made on first use; the backwards copy only once something plays it backwards.
  ALuint BufferOf(const SoundClip& clip, bool backwards) {
    if (Buffers.size() > 64)
      std::erase_if(Buffers, [](const auto& entry) { return !Object::IsAlive(entry.second.Clip); });
    auto& buffers = Buffers[KeyOf(clip)];
    buffers.Clip = clip.Id();
    // A reference into the map's entry, so the name generated below is remembered for the next
    // call.
    ALuint& buffer = backwards ? buffers.Backwards : buffers.Forwards;
    if (buffer == 0) {
      std::vector<float> samples(clip.Samples().begin(), clip.Samples().end());
      // OpenAL takes no negative pitch, so playing backwards means playing a reversed copy
      // forwards.
      if (backwards) std::reverse(samples.begin(), samples.end());
      alGenBuffers(1, &buffer);
      alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(float)),
                   kSampleRate);
    }
    return buffer;
  }

  void Render(float seconds) {
    if (!RenderSamples) return;
    // If each update is worth 100.25 frames, three render 100 and the fourth 101, so the mix does
    // not drift behind the clock.
    Unrendered += seconds * kSampleRate;
    const auto frames = static_cast<size_t>(Unrendered);
    Unrendered -= static_cast<double>(frames);
    const size_t at = Mix.size();
    Mix.resize(at + frames * 2);
    RenderSamples(Handle, Mix.data() + at, static_cast<ALCsizei>(frames));
    if (Mix.size() > kLongestMix) Mix.erase(Mix.begin(), Mix.end() - kLongestMix);
  }
};

AudioSystem::AudioSystem() {
  OnPhase(Phase::Presentation).Subscribe(*this, [this] { Update(); });
}

AudioSystem::~AudioSystem() { Close(); }

// The new device stays local until it has opened. On failure it is destroyed on return, and Close
// has already left the system with no device and AudioBackend::None.
void AudioSystem::UseBackend(AudioBackend backend) {
  Close();
  if (backend == AudioBackend::None) return;
  auto device = std::make_unique<Device>();
  bool opened = false;
  if (backend == AudioBackend::Device) {
    device->Handle = alcOpenDevice(nullptr);
    const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    opened = device->Handle && device->Begin(attributes);
  } else {
    const auto open =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    device->RenderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    device->Handle = open ? open(nullptr) : nullptr;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,           ALC_FREQUENCY,   kSampleRate,
                                 ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,       0};
    opened = device->Handle && device->RenderSamples && device->Begin(attributes);
  }
  if (!opened) {
    static bool told = false;
    if (!std::exchange(told, true)) LogInfo("There is no sound device: the game plays on in silence.");
    return;
  }
  _device = std::move(device);
  _backend = backend;
  // A new context starts at full gain, so the volume and mute chosen earlier have to be set again.
  ApplyMixer();
}

void AudioSystem::Close() {
  // The sources stay enlisted with their clocks intact. With no voice, each borrows one at the
  // next update and is set to the place it has reached.
  for (const Ref<AudioSource>& source : _sources) {
    if (source) source->_voice = -1;
  }
  if (_device) {
    for (const ALuint voice : _device->Voices) alSourceStop(voice);
    // Voices go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    alDeleteSources(static_cast<ALsizei>(_device->Voices.size()), _device->Voices.data());
    for (const auto& [key, buffers] : _device->Buffers) {
      for (const ALuint buffer : {buffers.Forwards, buffers.Backwards}) {
        if (buffer != 0) alDeleteBuffers(1, &buffer);
      }
    }
  }
  _device.reset();
  _backend = AudioBackend::None;
}

void AudioSystem::SetPitch(float pitch) { _pitch = std::isfinite(pitch) ? pitch : 1; }

void AudioSystem::SetVolume(float volume) {
  _volume = Clamp01(volume);
  ApplyMixer();
}

void AudioSystem::SetMuted(bool muted) {
  _muted = muted;
  ApplyMixer();
}

void AudioSystem::ApplyMixer() {
  if (_device) alListenerf(AL_GAIN, _muted ? 0 : _volume * _duck);
}

// OpenAL's own limiter also lifts quiet mixes, which undoes distance, so the mix is kept under full scale here: when
// the loudest samples of what sounds now could add up beyond it, everything is turned down together.
void AudioSystem::Duck() {
  float loudest = 0;
  for (const Ref<AudioSource>& source : _sources) {
    // A source without a voice, or one held still, adds nothing to the mix and must not turn the
    // others down.
    if (!source || source->_voice < 0 || source->_voiceHeld) continue;
    float gain = source->_volume * source->_clip->Peak();
    if (source->_spatial) {
      const float distance =
          Clamp(Distance(source->Self().Position(), _listenerPose.Position), kFullVolumeDistance, kFarthest);
      // The same falloff as the distance model set in Begin. A peak of 0.8 at distance 30 counts
      // 0.8 * 15 / 30 = 0.4; three of those make 1.2, and the mix is scaled by about 0.83.
      gain *= kFullVolumeDistance / distance;
    }
    loudest += gain;
  }
  _duck = loudest > 1 ? 1 / loudest : 1;
  ApplyMixer();
}

std::vector<float> AudioSystem::TakeMix() { return _device ? std::exchange(_device->Mix, {}) : std::vector<float>(); }

void AudioSystem::Start(AudioSource& source, bool fresh) {
  if (fresh) {
    // Recorded with or without a device, so the list does not depend on the backend.
    _played.push_back(source._clip->AssetName());
    if (_played.size() > kRememberedSounds) _played.pop_front();
  }
  // Playing a source again while it is enlisted must not list it twice, or its clock would advance
  // twice a frame.
  if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.emplace_back(&source);
}

void AudioSystem::Forget(AudioSource& source) {
  std::erase(_sources, &source);
  if (source._voice >= 0 && _device) _device->GiveBack(source._voice);
  source._voice = -1;
}

void AudioSystem::Update() {
  if (_device) {
    if (_listenerObject) _listenerPose = _listenerObject->WorldPose();
    const auto at = ToAl(_listenerPose.Rotation * kForward), up = ToAl(_listenerPose.Rotation * kUp);
    const ALfloat orientation[] = {at[0], at[1], at[2], up[0], up[1], up[2]};
    alListenerfv(AL_POSITION, ToAl(_listenerPose.Position).data());
    alListenerfv(AL_ORIENTATION, orientation);
  }
  const float seconds = Time().Delta(TimeBase::Real);
  // Walks a copy, because a clip that ends calls Stop, and through it Forget, which erases from
  // _sources.
  for (const Ref<AudioSource>& source : std::vector(_sources)) {
    if (source) UpdateSource(*source, seconds);
  }
  std::erase_if(_sources, [](const Ref<AudioSource>& source) { return !source; });
  if (!_device) return;
  // After the voices are settled, so that it counts what sounds this frame, and before rendering,
  // so that the mix already has the new gain.
  Duck();
  _device->Render(seconds);
}

void AudioSystem::UpdateSource(AudioSource& source, float seconds) {
  const float pitch = source._pitch * _pitch;
  const float speed = std::min(std::abs(pitch), AudioSource::kHighestPitch);
  const bool held = speed < AudioSource::kLowestPitch, backwards = pitch < 0;
  const float length = source.Length();
  bool restart = std::exchange(source._restart, false);
  // A source just started, resumed or moved does not advance in this update, so it is heard from
  // exactly its stored place.
  if (!restart && !held) {
    source._time += seconds * (backwards ? -speed : speed);
    const bool ended = backwards ? source._time <= 0 : source._time >= length;
    if (ended && !source._loop) {
      source.Stop();
      return;
    }
    // A looping clip of 2 seconds whose clock reaches 2.2 goes on from 0.2, keeping the overshoot.
    if (ended) source._time = Wrap(source._time, length);
  }

  if (!_device) return;
  if (source._voice < 0) {
    source._voice = _device->Borrow();
    // A newly lent voice has no buffer yet. A source that had to wait for one joins in at the
    // place its clock has reached.
    restart = true;
    if (source._voice < 0) return;
  }
  const ALuint voice = _device->Voices[source._voice];
  if (restart || backwards != source._voiceBackwards) {
    alSourceRewind(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(_device->BufferOf(*source._clip, backwards)));
    // In the reversed copy, second 0.5 of a 2-second clip lies at 1.5.
    alSourcef(voice, AL_SEC_OFFSET, backwards ? length - source._time : source._time);
    alSourcePlay(voice);
    source._voiceBackwards = backwards;
    // The voice has just been set playing, so a held source differs from this again and is paused
    // below.
    source._voiceHeld = false;
  }
  alSourcef(voice, AL_GAIN, source._volume);
  alSourcef(voice, AL_PITCH, std::max(speed, AudioSource::kLowestPitch));
  alSourcei(voice, AL_LOOPING, source._loop ? AL_TRUE : AL_FALSE);
  // A flat sound sits at the origin relative to the listener, so neither distance nor direction
  // changes it.
  alSourcei(voice, AL_SOURCE_RELATIVE, source._spatial ? AL_FALSE : AL_TRUE);
  alSourcefv(voice, AL_POSITION, ToAl(source._spatial ? source.Self().Position() : Vec3()).data());
  // Acts only on a change: calling play on a voice that is already playing would start it over
  // from the beginning.
  if (held != source._voiceHeld) {
    held ? alSourcePause(voice) : alSourcePlay(voice);
    source._voiceHeld = held;
  }
}

}  // namespace engine
