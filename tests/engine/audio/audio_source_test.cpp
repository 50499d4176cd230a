/*
 * Plays generated tones and shipped sounds through the audio system's loopback and measures the
 * mix that comes out. Listen empties the mix, runs the world for a while and returns what was
 * mixed in that time, so times in a Mix count from the start of that call. A Mix answers how loud
 * a stretch was and when sound last occurred, and the tests compare this with what the source says
 * of itself. One test uses the backend without a device, and there only the sources' state and the
 * record of played names count.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_clip.h"
#include "engine/audio/synth.h"
#include "engine/content/content.h"
#include "support/world_test.h"

namespace engine {
namespace {

// A tone that grows from silence to loud over `seconds`, so that the mix shows which way it was played.
Asset<SoundClip> Swell(float seconds, std::string_view name = "swell") {
  std::vector<float> samples(static_cast<size_t>(seconds * kSampleRate));
  for (size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // The amplitude climbs in a straight line to 0.5: a swell of 0.5 seconds is at 0.3 after 0.3
    // seconds. Tests use this to tell from loudness which part of the clip is heard.
    samples[i] = 0.5f * (t / seconds) * std::sin(2 * kPi * 440 * t);
  }
  return SoundClip::FromSamples(std::move(samples), name);
}

// Loudness of stretches of a stereo mix, both ears together.
struct Mix {
  // Left and right samples alternate: frame n has its left ear at 2n and its right ear at 2n + 1.
  std::vector<float> Samples;

  size_t Frames() const { return Samples.size() / 2; }
  float Seconds() const { return static_cast<float>(Frames()) / kSampleRate; }
  // `from` and `to` are seconds, and the end is cut to the mix's length, so the default covers the
  // rest of it. An `ear` of 0 is left, 1 is right and a negative one takes both. A stretch
  // beginning past the end gives 0.
  float Peak(float from = 0, float to = 1e9f, int ear = -1) const {
    float peak = 0;
    const auto last = std::min(Frames(), static_cast<size_t>(to * kSampleRate));
    for (size_t frame = static_cast<size_t>(from * kSampleRate); frame < last; ++frame) {
      for (int channel = 0; channel < 2; ++channel) {
        if (ear < 0 || ear == channel) peak = std::max(peak, std::abs(Samples[frame * 2 + channel]));
      }
    }
    return peak;
  }
  // When the sound was last louder than a whisper.
  float LastSound() const {
    // The test comes before the decrement, so frame 0 is still visited and the unsigned counter
    // does not wrap inside the loop. A silent mix gives 0.
    for (size_t frame = Frames(); frame-- > 0;) {
      if (std::abs(Samples[frame * 2]) > 1e-3f || std::abs(Samples[frame * 2 + 1]) > 1e-3f)
        return static_cast<float>(frame) / kSampleRate;
    }
    return 0;
  }
};

// The mixer's limiter looks about a millisecond ahead, so the mix trails what plays by that much.
constexpr float kTrail = 0.01f;

class AudioSourceTest : public WorldTest {
 protected:
  // The loopback is chosen before a test makes its first source, so the whole test is captured.
  AudioSourceTest() : Audio(SystemOf<AudioSystem>()) { Audio.UseBackend(AudioBackend::Loopback); }

  Ref<AudioSource> MakeSource(Vec3 at = {}, bool spatial = false) {
    const Ref<AudioSource> source = Make(R"({"components": {"AudioSource": {}}})", {at})->Get<AudioSource>();
    source->SetSpatial(spatial);
    return source;
  }
  Mix Listen(float seconds) {
    // Throws away what was mixed earlier, such as the sound before a Stop, which would otherwise
    // count in this stretch.
    Audio.TakeMix();
    RunFor(seconds);
    return {Audio.TakeMix()};
  }

  AudioSystem& Audio;
};

TEST_F(AudioSourceTest, TheLoopbackOpensOnAMachineWithoutASoundCard) {
  EXPECT_EQ(Audio.Backend(), AudioBackend::Loopback);
}

TEST_F(AudioSourceTest, APlayedClipSoundsUntilItEndsAndAStoppedOneFallsSilent) {
  const Ref<AudioSource> source = MakeSource();
  source->Play(Swell(0.5f));
  EXPECT_TRUE(source->IsPlaying());
  const Mix played = Listen(1);
  EXPECT_GT(played.Peak(0.3f, 0.5f), 0.2f);
  EXPECT_NEAR(played.LastSound(), 0.5f, 0.05f);
  EXPECT_FALSE(source->IsPlaying());

  // Play without a clip repeats the last one. Stopping at 0.2 of its 0.5 seconds makes sure that
  // the silence comes from Stop and not from the clip's end.
  source->Play();
  RunFor(0.2f);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Listen(0.5f).Peak(kTrail), 0);
}

TEST_F(AudioSourceTest, ALoopPlaysOnUntilStopped) {
  const Ref<AudioSource> source = MakeSource();
  source->SetLooping(true);
  source->Play(Swell(0.2f));
  const Mix mix = Listen(1.5f);
  EXPECT_TRUE(source->IsPlaying());
  // At 0.2 seconds a round, this stretch holds the whole seventh round, from 1.2 to 1.4, with its
  // loud end.
  EXPECT_GT(mix.Peak(1.2f, 1.5f), 0.2f);
  source->SetEnabled(false);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Listen(0.3f).Peak(kTrail), 0);
}

TEST_F(AudioSourceTest, PitchAndTheMixerPitchChangeHowLongAClipLasts) {
  struct Case {
    float Pitch, MixerPitch, Lasts;
  };
  // A clip lasts its length divided by both pitches, sign aside: 0.5 / (2 * 1) is 0.25, 0.5 / (1 *
  // 0.5) is 1, and 0.5 with 2 cancel out to 0.5.
  for (const Case& test : {Case{2, 1, 0.25f}, Case{1, 0.5f, 1}, Case{0.5f, 2, 0.5f}, Case{-1, 1, 0.5f}}) {
    Audio.SetPitch(test.MixerPitch);
    const Ref<AudioSource> source = MakeSource();
    source->SetPitch(test.Pitch);
    source->Play(Swell(0.5f));
    // Stops listening 0.1 seconds before the expected end, while the source must still play. The
    // 0.2 seconds run below carry it 0.1 past the end.
    const Mix mix = Listen(test.Lasts - 0.1f);
    EXPECT_TRUE(source->IsPlaying()) << test.Pitch << " " << test.MixerPitch;
    EXPECT_GT(mix.Peak(test.Lasts - 0.2f), 0.01f) << test.Pitch << " " << test.MixerPitch;
    RunFor(0.2f);
    EXPECT_FALSE(source->IsPlaying()) << test.Pitch << " " << test.MixerPitch;
    EXPECT_EQ(Listen(0.2f).Peak(kTrail), 0);
  }
}

TEST_F(AudioSourceTest, ANegativePitchPlaysTheClipBackwards) {
  const Ref<AudioSource> source = MakeSource();
  source->SetPitch(-1);
  source->Play(Swell(0.6f));
  // Played backwards, a clip starts from its end, so the time reads the full length at once and
  // then falls.
  EXPECT_FLOAT_EQ(source->Time(), 0.6f);
  const Mix mix = Listen(0.7f);
  // Loud first, fading to nothing.
  EXPECT_GT(mix.Peak(0, 0.1f), 2 * mix.Peak(0.4f, 0.6f));
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, AMixerPitchOfZeroHoldsEverySoundStill) {
  const Ref<AudioSource> source = MakeSource();
  source->Play(Swell(0.5f));
  RunFor(0.2f);
  Audio.SetPitch(0);
  const float held = source->Time();
  EXPECT_EQ(Listen(1).Peak(0.1f), 0);
  EXPECT_TRUE(source->IsPlaying());
  // A whole second of world time has passed, yet the clip stands where it was. The 0.3 seconds
  // left of it then end within the 0.5 run below.
  EXPECT_FLOAT_EQ(source->Time(), held);
  Audio.SetPitch(1);
  RunFor(0.5f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PausePlaysOnFromThePlaceItHeld) {
  const Ref<AudioSource> source = MakeSource();
  source->Play(Swell(0.6f));
  RunFor(0.3f);
  source->Pause();
  EXPECT_TRUE(source->IsPaused());
  EXPECT_EQ(Listen(0.5f).Peak(kTrail), 0);
  source->UnPause();
  const Mix rest = Listen(0.5f);
  // Half way through the swell the amplitude is already 0.25. A restart from the beginning would
  // reach only about 0.08 in this tenth, and would sound for 0.6 seconds instead of 0.3.
  EXPECT_GT(rest.Peak(0, 0.1f), 0.1f);
  EXPECT_NEAR(rest.LastSound(), 0.3f, 0.05f);
}

TEST_F(AudioSourceTest, ASpatialSourceIsHeardFromItsSideAndFainterFarAway) {
  const Ref<SceneObject> listener = SceneObject::Create("Camera");
  listener->SetPosition({0, 1, -10});
  Audio.FollowWithListener(listener);
  const Ref<AudioSource> right = MakeSource({8, 1, 0}, true);
  right->Play(Swell(0.3f));
  const Mix heard = Listen(0.3f);
  // The listener is unturned and faces +z, so a source at +x is on its right, which is ear 1.
  EXPECT_GT(heard.Peak(0, 1, 1), 1.5f * heard.Peak(0, 1, 0));
  right->Stop();

  const Ref<AudioSource> far = MakeSource({0, 1, 200}, true);
  far->Play(Swell(0.3f));
  // The same swell from about 210 units instead of 13, so distance alone makes the difference.
  EXPECT_LT(Listen(0.3f).Peak(), 0.5f * heard.Peak());
}

TEST_F(AudioSourceTest, MutingSilencesTheMixButTimeGoesOn) {
  Audio.SetMuted(true);
  const Ref<AudioSource> source = MakeSource();
  source->Play(Swell(0.3f));
  EXPECT_EQ(Listen(0.2f).Peak(kTrail), 0);
  RunFor(0.2f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ManyLoudSoundsAtOnceStayUnderFullScale) {
  // The loudest of the shipped sounds, three times over: a blast, shots and knocks all at once. A fixed set, so that
  // the test does not drift as the game gains sounds.
  for (const char* path : {"sounds/explosion", "sounds/rifle_shot", "sounds/pistol_shot", "sounds/crate_knock",
                           "sounds/thud", "sounds/whoosh", "sounds/tap", "sounds/wind_up_tune"}) {
    for (int copy = 0; copy < 3; ++copy) MakeSource()->Play(LoadAsset<SoundClip>(path));
  }
  const Mix mix = Listen(1);
  // 24 sources play at once. The lower bound keeps a silent mix from passing the check for full
  // scale.
  EXPECT_GT(mix.Peak(), 0.3f);
  EXPECT_LE(mix.Peak(), 1);
}

TEST_F(AudioSourceTest, WithoutASoundDeviceSourcesKeepTheirTimeAndTheRecordIsKept) {
  Audio.UseBackend(AudioBackend::None);
  const Ref<AudioSource> source = MakeSource();
  source->Play(Swell(0.5f, "first"));
  RunFor(0.4f);
  EXPECT_TRUE(source->IsPlaying());
  RunFor(0.2f);
  EXPECT_FALSE(source->IsPlaying());
  // With "first" these are 1001 plays. The record holds kRememberedSounds names and drops the
  // oldest, so "again0" at the front shows that "first" was pushed out.
  for (int i = 0; i < 1000; ++i) source->Play(Swell(0.1f, fmt::format("again{}", i)));
  ASSERT_EQ(Audio.Played().size(), AudioSystem::kRememberedSounds);
  EXPECT_EQ(Audio.Played().front(), "again0");
  EXPECT_EQ(Audio.Played().back(), "again999");
}

TEST_F(AudioSourceTest, ContentSetsASourceUpAndItPlaysOnEnable) {
  // Made inactive, so that nothing plays at creation and the later SetActive is what starts the
  // sound.
  const Ref<SceneObject> object = Make(R"({"active": false, "components": {"AudioSource": {
      "_clip": "sounds/tap", "_volume": 0.5, "_loop": true, "_spatial": false, "_playOnEnable": true}}})");
  const Ref<AudioSource> source = object->Get<AudioSource>();
  EXPECT_FALSE(source->IsPlaying());
  object->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(Audio.Played().back(), "tap");
  EXPECT_GT(Listen(0.3f).Peak(), 0.05f);
  object->Destroy();
  // A frame runs so that the destruction takes effect before listening. The clip loops, so it
  // would not have fallen silent by itself.
  RunFrames(1);
  EXPECT_EQ(Listen(0.2f).Peak(kTrail), 0);
}

}  // namespace
}  // namespace engine
