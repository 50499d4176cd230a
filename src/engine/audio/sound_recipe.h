#pragma once

// What a sound file says: layers of oscillators and noise, each shaped by envelopes and filters, mixed and then
// given a little echo. SoundClip renders it once, at load. Times are seconds, pitches hertz, gains linear.

#include <optional>
#include <string>
#include <vector>

#include "engine/math/curve.h"

namespace engine {

class Fields;
class Node;

enum class Wave { Sine, Triangle, Square, Saw, White, Pink, Brown };
enum class FilterKind { LowPass, HighPass, BandPass };

// Rises over `attack`, stays at full for `hold`, falls to `sustain` over `decay`, stays there until the note lets
// go, then fades over `release`. With no sustain a sound lasts attack + hold + decay.
struct Envelope {
  float Attack = 0.002f;
  float Hold = 0;
  float Decay = 0.3f;
  float Sustain = 0;
  float Release = 0.02f;

  void Describe(Fields& fields);
};

struct Filter {
  FilterKind Type = FilterKind::LowPass;
  // Hertz over the seconds since the note began: a constant or [[0, 4000], [0.3, 300]].
  Curve Cutoff;
  // Resonance: 0.7 is flat, higher rings at the cutoff.
  float Q = 0.707f;

  void Describe(Fields& fields);
};

// A repeat of the whole mix, `time` later and `feedback` as loud each time.
struct Echo {
  float Time = 0.12f;
  float Feedback = 0.3f;
  float Mix = 0.3f;

  void Describe(Fields& fields);
};

// One or more pitches that sound together, for `beats` of the tempo. No pitch is a rest.
struct Note {
  std::vector<float> Pitches;
  float Beats = 1;
};

struct Layer {
  engine::Wave Wave = engine::Wave::Sine;
  // Hertz, or a note name such as "A4" or "F#3".
  float Pitch = 440;
  // Semitones added over the seconds since the note began: [[0, 12], [0.05, 0]] drops an octave at once.
  Curve Bend;
  // Copies of the wave spread over this many cents in all, for a thicker tone.
  int Voices = 1;
  float Detune = 0;
  float Gain = 1;
  // When the layer begins within the sound.
  float Start = 0;
  // How long a sustained layer is held before it is released.
  float Length = 0;
  engine::Envelope Envelope;
  std::vector<Filter> Filters;
  // Soft saturation; 0 leaves the wave as it is.
  float Drive = 0;
  // A tune: each note is played with the envelope, one after another, at `tempo` beats a minute.
  std::vector<Note> Notes;
  float Tempo = 120;
  // The part of each note's beats for which it is held.
  float Legato = 0.9f;
  // Noise is the same on every load; another seed gives another grain.
  int Seed = 1;

  void Describe(Fields& fields);
  // How long the layer sounds, release included.
  float Duration() const;
};

struct SoundRecipe {
  std::vector<Layer> Layers;
  // The loudest sample, as a part of the headroom that every sound shares.
  float Volume = 1;
  float Drive = 0;
  std::optional<engine::Echo> Echo;

  void Describe(Fields& fields);
};

// "C4", "F#3", "Bb5" in hertz, tuned to A4 = 440; "-" is a rest. Fails at the node otherwise.
float NotePitch(const Node& node, std::string_view name);
// "E5", "E5 0.5", "C4+E4+G4 2" or "- 1".
void Read(const Node& node, Note& note);

}  // namespace engine
