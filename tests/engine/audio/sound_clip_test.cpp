/*
 * Turns sound recipes into clips and measures the samples: frequency, peak, brightness and length.
 * Load wraps a recipe's fields into a content file of its own and loads it, so a test goes through
 * the same parsing and synthesis as shipped content. The free functions measure raw samples
 * without knowing the recipe. Broken recipes must fail during that load, with a message that names
 * the file and the problem.
 */
#include "engine/audio/sound_clip.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/audio/sound_recipe.h"
#include "engine/audio/synth.h"
#include "engine/content/content.h"
#include "support/world_test.h"

namespace engine {
namespace {

class SoundClipTest : public WorldTest {
 protected:
  Asset<SoundClip> Load(std::string recipe) {
    const std::string path = fmt::format("test/sound{}", ++_written);
    // The recipe is the inner text of a JSON object, without its outer braces. The counter gives
    // each recipe a path of its own, so one test can hold several sounds side by side.
    Write(path, fmt::format(R"({{"type": "SoundClip", {}}})", recipe));
    return LoadAsset<SoundClip>(path);
  }

 private:
  int _written = 0;
};

// The rising zero crossings in a second, which is the frequency of a clean tone.
float Frequency(std::span<const float> samples, float from, float to) {
  int crossings = 0;
  const auto first = static_cast<size_t>(from * kSampleRate), last = static_cast<size_t>(to * kSampleRate);
  // Starts at first + 1 because it looks one sample back. A 440 hertz tone crosses 352 times in
  // 0.8 seconds, so one crossing more or less shifts the result by 1.25 hertz. The stretch must
  // lie within the samples, and noise would add crossings of its own.
  for (size_t i = first + 1; i < last; ++i) crossings += samples[i - 1] < 0 && samples[i] >= 0;
  return static_cast<float>(crossings) / (to - from);
}

float Peak(std::span<const float> samples) {
  float peak = 0;
  for (const float sample : samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

// How much the sound changes from one sample to the next, against how loud it is: high for bright sounds.
float Brightness(std::span<const float> samples) {
  double change = 0, level = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    change += std::abs(samples[i] - samples[i - 1]);
    level += std::abs(samples[i]);
  }
  // Dividing by the level cancels out gain, so sounds of different loudness can be compared. The
  // samples must not be all zero, or this is 0 / 0.
  return static_cast<float>(change / level);
}

TEST_F(SoundClipTest, EveryShippedSoundPeaksUnderTheHeadroomAndCentresOnZero) {
  int sounds = 0;
  for (const std::string& path : World::Current().Files().Paths()) {
    if (!path.starts_with("sounds/")) continue;
    ++sounds;
    const Asset<SoundClip> clip = LoadAsset<SoundClip>(path);
    const std::span<const float> samples = clip->Samples();
    double sum = 0;
    for (const float sample : samples) {
      ASSERT_TRUE(std::isfinite(sample)) << path;
      sum += sample;
    }
    EXPECT_GT(clip->Length(), 0.02f) << path;
    EXPECT_LE(Peak(samples), kHeadroomPeak) << path;
    EXPECT_GT(Peak(samples), 0.1f) << path;
    // The mean stays near zero, so the wave does not sit to one side and waste headroom.
    EXPECT_LT(std::abs(sum / samples.size()), 0.002) << path;
    EXPECT_LT(std::abs(samples.back()), 0.01f) << path << " stops on a click";
  }
  // Keeps the test from passing when the listing holds few or no sounds and the loop checks next
  // to nothing.
  EXPECT_GE(sounds, 6);
}

TEST_F(SoundClipTest, NotesAreTunedToA440) {
  // Equal temperament: a semitone is a factor of 2^(1/12). C4 lies nine below A4, so 440 *
  // 2^(-9/12) is 261.63. The tolerance of a thousandth is far finer than a semitone, which is
  // about 6 percent.
  const std::pair<const char*, float> cases[] = {{"A4", 440},      {"C4", 261.63f}, {"F#3", 185.0f},
                                                 {"Bb5", 932.33f}, {"A0", 27.5f},   {"C9", 8372.0f}};
  const Json unused;
  for (const auto& [name, hertz] : cases)
    EXPECT_NEAR(NotePitch(Node(unused, "test"), name), hertz, hertz * 1e-3f) << name;
}

TEST_F(SoundClipTest, APitchSoundsAtItsFrequencyAndABendMovesItInSemitones) {
  const auto steady = Load(R"("layers": [{"pitch": "A4", "length": 1, "envelope": {"sustain": 1}}])");
  EXPECT_NEAR(Frequency(steady->Samples(), 0.1f, 0.9f), 440, 3);
  EXPECT_NEAR(steady->Length(), 1.02f, 0.01f);

  const auto bent =
      Load(R"("layers": [{"pitch": 220, "bend": [[0, 0], [0.5, 12]], "length": 1, "envelope": {"sustain": 1}}])");
  // Twelve semitones double 220 to 440, reached at 0.5 seconds, so the measure starts after that.
  // At 0.2 seconds a straight bend has risen 4.8 semitones, to about 290, which keeps the early
  // stretch under 300.
  EXPECT_NEAR(Frequency(bent->Samples(), 0.6f, 0.9f), 440, 4);
  EXPECT_LT(Frequency(bent->Samples(), 0.0f, 0.2f), 300);
}

TEST_F(SoundClipTest, ATuneLastsItsBeatsAtItsTempo) {
  // Two beats and a half at 150 a minute, less the last note's unheld tenth of a beat, then the release.
  const auto tune = Load(R"("layers": [{"wave": "Triangle", "tempo": 150, "notes": ["C5", "- 0.5", "E5+G5"],
                                       "envelope": {"sustain": 0.8, "release": 0.1}}])");
  // A beat is 60 / 150 = 0.4 seconds, so 2.5 beats make 1 second; less 0.04 for the unheld tenth
  // and plus 0.1 of release that is 1.06.
  EXPECT_NEAR(tune->Length(), 1.06f, 0.01f);
  // The rest is silent, apart from the first note's release.
  const std::span<const float> samples = tune->Samples();
  // The first note is held to 0.36 and released by 0.46, and the chord starts at 0.6, so the
  // stretch must fit between the two.
  EXPECT_LT(Peak(samples.subspan(static_cast<size_t>(0.47f * kSampleRate), 4000)), 0.01f);
  EXPECT_GT(Peak(samples.subspan(static_cast<size_t>(0.7f * kSampleRate), 4000)), 0.1f);
}

TEST_F(SoundClipTest, FiltersShapeTheToneAndAnEchoAddsATail) {
  const auto noise = Load(R"("layers": [{"wave": "White", "length": 0.5, "envelope": {"sustain": 1}}])");
  const auto dark = Load(R"("layers": [{"wave": "White", "length": 0.5, "envelope": {"sustain": 1},
                                       "filters": [{"cutoff": 300}]}])");
  const auto thin = Load(R"("layers": [{"wave": "Brown", "length": 0.5, "envelope": {"sustain": 1},
                                       "filters": [{"type": "HighPass", "cutoff": 3000}]}])");
  const auto brown = Load(R"("layers": [{"wave": "Brown", "length": 0.5, "envelope": {"sustain": 1}}])");
  // Each filter is compared with the same noise unfiltered. White noise has plenty of highs for
  // the low-pass to remove, and brown noise is mostly lows for the high-pass to remove.
  EXPECT_LT(Brightness(dark->Samples()), Brightness(noise->Samples()) / 4);
  EXPECT_GT(Brightness(thin->Samples()), Brightness(brown->Samples()) * 4);

  const auto echoed = Load(R"("layers": [{"envelope": {"decay": 0.1}}], "echo": {"time": 0.2, "feedback": 0.5})");
  const auto dry = Load(R"("layers": [{"envelope": {"decay": 0.1}}])");
  // Echoes come 0.2 seconds apart at half the strength of the last, so just two of them add 0.4
  // seconds.
  EXPECT_GT(echoed->Length(), dry->Length() + 0.4f);
}

TEST_F(SoundClipTest, EvenAHeavilyDrivenStackStaysUnderTheHeadroom) {
  const auto loud =
      Load(R"("layers": [{"wave": "Square", "pitch": 60, "gain": 4, "drive": 20, "voices": 8, "detune": 90},
                                       {"wave": "White", "gain": 4}, {"wave": "Saw", "pitch": 3000, "gain": 4}],
                            "drive": 20, "echo": {"time": 0.05, "feedback": 0.9, "mix": 1})");
  EXPECT_LE(Peak(loud->Samples()), kHeadroomPeak);
  const auto quiet = Load(R"("volume": 0.25, "layers": [{"wave": "Pink"}])");
  // The volume scales the bound itself: at 0.25 the peak may reach only a quarter of the headroom.
  EXPECT_LE(Peak(quiet->Samples()), kHeadroomPeak * 0.25f);
}

TEST_F(SoundClipTest, ABrokenRecipeIsRefusedWithItsPlace) {
  // Pairs a recipe that has one fault with a piece of the message it must give. The one starting
  // at 11.9 begins inside the 12 second limit but sounds on past it.
  const std::pair<const char*, const char*> cases[] = {
      {R"("layers": [{"pitch": "H4"}])", "not a note"},
      {R"("layers": [{"pitch": "C"}])", "needs an octave"},
      {R"("layers": [{"pitch": 5}])", "between 10 and 20000"},
      {R"("layers": [{"notes": ["C4 -1"]}])", "positive number of beats"},
      {R"("layers": [{"wave": "Sinus"}])", "expected one of"},
      {R"("layers": [{"envelope": {"decay": -1}}])", "envelope times"},
      {R"("layers": [{"envelope": {"attack": 0, "decay": 0, "release": 0}}])", "makes no sound"},
      {R"("layers": [{"filters": [{"cutoff": [[0, 5]]}]}])", "cutoff"},
      {R"("layers": [{"filters": [{"type": "LowPass"}]}])", "\"cutoff\" is required"},
      {R"("layers": [{"gain": 1, "loudness": 2}])", "unknown field"},
      {R"("layers": [])", "at least one layer"},
      {R"("layers": [{}], "echo": {"feedback": 0.95})", "never end"},
      {R"("layers": [{"start": 11.9}])", "at most 12 seconds"},
      {R"("layers": [{}], "volume": 1.5)", "volume"},
  };
  for (const auto& [recipe, problem] : cases) {
    try {
      Load(recipe);
      ADD_FAILURE() << recipe << " was taken";
    } catch (const ContentError& error) {
      // The message must contain the path that Load made up as well as the problem, so that
      // whoever wrote the recipe can find it.
      EXPECT_THAT(error.what(), ::testing::HasSubstr("test/sound")) << recipe;
      EXPECT_THAT(error.what(), ::testing::HasSubstr(problem)) << recipe;
    }
  }
}

}  // namespace
}  // namespace engine
