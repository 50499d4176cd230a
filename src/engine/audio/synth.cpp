#include "engine/audio/synth.h"

#include "engine/audio/sound_recipe.h"
#include "engine/math/random.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / kSampleRate;
// Silence shorter than this is kept at the end, so a sound never stops on a click.
constexpr float kEndFade = 0.004f;
constexpr float kSilence = 1e-4f;

// A correction of the two samples round a jump, which takes most of the aliasing out of a square or a saw.
float PolyBlep(float phase, float increment) {
  if (phase < increment) {
    const float t = phase / increment;
    return t + t - t * t - 1;
  }
  if (phase > 1 - increment) {
    const float t = (phase - 1) / increment;
    return t * t + t + t + 1;
  }
  return 0;
}

class Oscillator {
 public:
  Oscillator(Wave wave, int seed) : _wave(wave), _noise(static_cast<uint64_t>(seed)) {}

  float Next(float hertz) {
    const float increment = std::min(hertz * kStep, 0.5f);
    const float phase = _phase;
    _phase += increment;
    if (_phase >= 1) _phase -= 1;
    switch (_wave) {
      case Wave::Sine:
        return std::sin(2 * kPi * phase);
      case Wave::Triangle:
        return 1 - 4 * std::abs(phase - 0.5f);
      case Wave::Saw:
        return 2 * phase - 1 - PolyBlep(phase, increment);
      case Wave::Square: {
        const float half = phase + 0.5f >= 1 ? phase - 0.5f : phase + 0.5f;
        return (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, increment) - PolyBlep(half, increment);
      }
      case Wave::White:
        return White();
      case Wave::Pink:
        return Pink();
      case Wave::Brown:
        return Brown();
    }
    return 0;
  }

 private:
  float White() { return _noise.Value() * 2 - 1; }
  // Three first-order stages that together fall by about 3 dB an octave.
  float Pink() {
    const float white = White();
    _state[0] = 0.99765f * _state[0] + white * 0.0990460f;
    _state[1] = 0.96300f * _state[1] + white * 0.2965164f;
    _state[2] = 0.57000f * _state[2] + white * 1.0526913f;
    return (_state[0] + _state[1] + _state[2] + white * 0.1848f) * 0.25f;
  }
  // Integrated white noise, leaking so that it does not wander off.
  float Brown() {
    _state[0] = 0.995f * _state[0] + White() * 0.1f;
    return _state[0];
  }

  Wave _wave;
  RandomSource _noise;
  float _phase = 0;
  float _state[3] = {};
};

// A state-variable filter in the trapezoidal form, which stays stable while its cutoff moves.
class FilterState {
 public:
  explicit FilterState(const Filter& filter) : _filter(filter) {}

  float Next(float input, float seconds) {
    const float cutoff = Clamp(_filter.Cutoff.Evaluate(seconds), 20, 0.45f * kSampleRate);
    const float g = std::tan(kPi * cutoff * kStep);
    const float k = 1 / _filter.Q;
    const float a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    const float v3 = input - _ic2;
    const float v1 = a1 * _ic1 + a2 * v3;
    const float v2 = _ic2 + a2 * _ic1 + a3 * v3;
    _ic1 = 2 * v1 - _ic1;
    _ic2 = 2 * v2 - _ic2;
    switch (_filter.Type) {
      case FilterKind::LowPass:
        return v2;
      case FilterKind::BandPass:
        return v1;
      case FilterKind::HighPass:
        return input - k * v1 - v2;
    }
    return v2;
  }

 private:
  const Filter& _filter;
  float _ic1 = 0, _ic2 = 0;
};

// The envelope's level `seconds` after the note began, for a note held `gate` seconds.
float Level(const Envelope& envelope, float seconds, float gate) {
  const auto shape = [&](float t) {
    if (t < envelope.Attack) return t / envelope.Attack;
    t -= envelope.Attack;
    if (t < envelope.Hold) return 1.0f;
    t -= envelope.Hold;
    if (t >= envelope.Decay) return envelope.Sustain;
    const float left = 1 - t / envelope.Decay;
    return envelope.Sustain + (1 - envelope.Sustain) * left * left * left;
  };
  if (seconds < gate) return shape(seconds);
  const float after = seconds - gate;
  return after >= envelope.Release ? 0 : shape(gate) * (1 - after / envelope.Release);
}

float Saturate(float sample, float drive) {
  return drive > 0 ? std::tanh(sample * (1 + drive)) / std::tanh(1 + drive) : sample;
}

// One sounding of the layer: a note, or the whole layer when it has none.
void RenderVoice(const Layer& layer, float hertz, float gate, int seed, size_t from, std::vector<float>& out) {
  const size_t count = static_cast<size_t>((gate + layer.Envelope.Release) * kSampleRate);
  std::vector<Oscillator> voices;
  std::vector<float> ratios;
  for (int voice = 0; voice < layer.Voices; ++voice) {
    voices.emplace_back(layer.Wave, seed * 977 + voice);
    const float spread = layer.Voices > 1 ? static_cast<float>(voice) / (layer.Voices - 1) - 0.5f : 0;
    ratios.push_back(std::exp2(spread * layer.Detune / 1200));
  }
  std::vector<FilterState> filters(layer.Filters.begin(), layer.Filters.end());
  const float share = layer.Gain / std::sqrt(static_cast<float>(layer.Voices));
  for (size_t i = 0; i < count && from + i < out.size(); ++i) {
    const float seconds = static_cast<float>(i) * kStep;
    const float pitch = hertz * std::exp2(layer.Bend.Evaluate(seconds) / 12);
    float sample = 0;
    for (size_t voice = 0; voice < voices.size(); ++voice) sample += voices[voice].Next(pitch * ratios[voice]);
    for (FilterState& filter : filters) sample = filter.Next(sample, seconds);
    out[from + i] += Saturate(sample, layer.Drive) * Level(layer.Envelope, seconds, gate) * share;
  }
}

void RenderLayer(const Layer& layer, std::vector<float>& out) {
  const size_t start = static_cast<size_t>(layer.Start * kSampleRate);
  if (layer.Notes.empty()) {
    const float gate = layer.Duration() - layer.Envelope.Release;
    RenderVoice(layer, layer.Pitch, gate, layer.Seed, start, out);
    return;
  }
  const float beat = 60 / layer.Tempo;
  float at = 0;
  for (const Note& note : layer.Notes) {
    for (const float pitch : note.Pitches) {
      RenderVoice(layer, pitch, note.Beats * beat * layer.Legato, layer.Seed,
                  start + static_cast<size_t>(at * kSampleRate), out);
    }
    at += note.Beats * beat;
  }
}

void AddEcho(const Echo& echo, std::vector<float>& samples) {
  const size_t delay = static_cast<size_t>(echo.Time * kSampleRate);
  // Enough repeats to fall below -60 dB, and no more than three seconds of them.
  const float repeats = echo.Feedback > 0 ? std::log(1e-3f) / std::log(echo.Feedback) : 1;
  const size_t tail = std::min<size_t>(static_cast<size_t>(repeats * delay), 3 * kSampleRate);
  std::vector<float> wet(samples.size() + tail);
  // Each repeat comes back a little darker, as it would from a wall across the yard.
  const float damping = 1 - std::exp(-2 * kPi * 3000 * kStep);
  float dark = 0;
  for (size_t i = delay; i < wet.size(); ++i) {
    const float back = (i - delay < samples.size() ? samples[i - delay] : 0) + echo.Feedback * wet[i - delay];
    dark += damping * (back - dark);
    wet[i] = dark;
  }
  samples.resize(wet.size());
  for (size_t i = 0; i < samples.size(); ++i) samples[i] += wet[i] * echo.Mix;
}

// Takes the mix to a peak of 1, bends everything above a knee smoothly under that peak, and leaves the rest as it is.
void Limit(std::vector<float>& samples) {
  constexpr float kKnee = 0.6f;
  float peak = 0;
  for (const float sample : samples) peak = std::max(peak, std::abs(sample));
  if (peak < kSilence) return;
  for (float& sample : samples) {
    const float level = std::abs(sample) / peak;
    const float bent = level <= kKnee ? level : kKnee + (1 - kKnee) * std::tanh((level - kKnee) / (1 - kKnee));
    sample = std::copysign(bent, sample);
  }
}

}  // namespace

std::vector<float> Render(const SoundRecipe& recipe) {
  float length = 0;
  for (const Layer& layer : recipe.Layers) length = std::max(length, layer.Start + layer.Duration());
  std::vector<float> samples(static_cast<size_t>(std::ceil(length * kSampleRate)) + 1);
  for (const Layer& layer : recipe.Layers) RenderLayer(layer, samples);
  if (recipe.Drive > 0) {
    Limit(samples);
    for (float& sample : samples) sample = Saturate(sample, recipe.Drive);
  }
  if (recipe.Echo) AddEcho(*recipe.Echo, samples);

  // A high pass at 20 Hz takes out any offset, which brown noise and saturation leave.
  float lastIn = 0, lastOut = 0;
  for (float& sample : samples) {
    lastOut = sample - lastIn + 0.997f * lastOut;
    lastIn = sample;
    sample = lastOut;
  }
  Limit(samples);

  // Trim what cannot be heard, then fade the last few milliseconds.
  while (samples.size() > 1 && std::abs(samples.back()) < kSilence) samples.pop_back();
  const size_t fade = std::min(samples.size(), static_cast<size_t>(kEndFade * kSampleRate));
  for (size_t i = 0; i < fade; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / fade;
  for (float& sample : samples) sample *= kHeadroomPeak * recipe.Volume;
  return samples;
}

}  // namespace engine
