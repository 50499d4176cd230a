/*
 * Reads sound recipes from content and checks their ranges: a recipe holds layers, and a layer its
 * envelope, filters and notes. Pitches come as hertz or as note names, which NotePitch turns into
 * hertz for both layers and melodies. The checks also bound how long a layer may last, using the
 * length that Duration works out from the notes or the envelope.
 */
#include "engine/audio/sound_recipe.h"

#include <charconv>

#include "engine/content/fields.h"

namespace engine {
namespace {

// Above this a sound is a piece of music, and rendering it would slow the load.
constexpr float kLongestLayer = 12;
constexpr float kLowestPitch = 10, kHighestPitch = 20000;

bool InRange(float value, float low, float high) { return value >= low && value <= high; }

// Checks the keys alone, so a curve without keys passes.
bool CurveWithin(const Curve& curve, float low, float high) {
  return std::all_of(curve.Keys.begin(), curve.Keys.end(),
                     [&](Vec2 key) { return key.x >= 0 && InRange(key.y, low, high); });
}

// Text is read as a note name and a number as hertz. Without the field, the pitch keeps the value
// it had.
void ReadPitch(Fields& fields, float& pitch) {
  const std::optional<Node> node = fields.Take("pitch");
  if (!node) return;
  pitch = node->IsText() ? NotePitch(*node, node->AsText()) : static_cast<float>(node->AsNumber());
  if (!InRange(pitch, kLowestPitch, kHighestPitch)) node->Fail("a pitch lies between 10 and 20000 hertz");
}

}  // namespace

float NotePitch(const Node& node, std::string_view name) {
  static constexpr std::string_view kLetters = "CDEFGAB";
  // Semitones above C, in the order of kLetters.
  static constexpr int kSemitones[] = {0, 2, 4, 5, 7, 9, 11};
  const size_t letter = name.empty() ? std::string_view::npos : kLetters.find(name[0]);
  if (letter == std::string_view::npos) node.Fail(fmt::format("\"{}\" is not a note such as C4, F#3 or Bb5", name));
  int semitone = kSemitones[letter];
  size_t at = 1;
  // At most one sharp or flat is taken; a second one is left for the octave to trip over.
  if (at < name.size() && (name[at] == '#' || name[at] == 'b')) semitone += name[at++] == '#' ? 1 : -1;
  int octave = 0;
  const auto [end, error] = std::from_chars(name.data() + at, name.data() + name.size(), octave);
  // The number must run to the very end of the name, so "C4x" fails as well as "C".
  if (error != std::errc() || end != name.data() + name.size() || at == name.size() || octave < 0 || octave > 9)
    node.Fail(fmt::format("\"{}\" needs an octave from 0 to 9, as in C4", name));
  // Counted from A4, which is 9 semitones above C4. Bb5 gives 10 - 9 + 12 = 13, about 932 hertz;
  // C4 gives -9, about 262.
  const int fromA4 = semitone - 9 + (octave - 4) * 12;
  return 440 * std::exp2(static_cast<float>(fromA4) / 12);
}

// Splits the text at its first space into pitches and beats; without a space, the beats stay as
// they were. "C4+E4+G4 2" is a chord of three pitches lasting two beats.
void Read(const Node& node, Note& note) {
  const std::string_view text = node.AsText();
  const size_t space = text.find(' ');
  std::string_view pitches = text.substr(0, space);
  if (space != std::string_view::npos) {
    const std::string_view beats = text.substr(space + 1);
    const auto [end, error] = std::from_chars(beats.data(), beats.data() + beats.size(), note.Beats);
    // Written as a negation so that a NaN, which compares false with everything, is refused too.
    if (error != std::errc() || end != beats.data() + beats.size() || !(note.Beats > 0))
      node.Fail("expected a note and a positive number of beats, as in \"E5 0.5\"");
  }
  // A rest has no pitches, yet its beats still count in Layer::Duration.
  if (pitches == "-") return;
  while (!pitches.empty()) {
    const size_t plus = pitches.find('+');
    note.Pitches.push_back(NotePitch(node, pitches.substr(0, plus)));
    pitches = plus == std::string_view::npos ? std::string_view() : pitches.substr(plus + 1);
  }
}

void Envelope::Describe(Fields& fields) {
  fields("attack", Attack);
  fields("hold", Hold);
  fields("decay", Decay);
  fields("sustain", Sustain);
  fields("release", Release);
  fields.Check(InRange(Attack, 0, 10) && InRange(Hold, 0, 10) && InRange(Decay, 0, 10) && InRange(Release, 0, 10),
               "envelope times lie between 0 and 10 seconds");
  fields.Check(InRange(Sustain, 0, 1), "the sustain is a level from 0 to 1");
}

void Filter::Describe(Fields& fields) {
  fields("type", Type);
  fields.Required("cutoff", Cutoff);
  fields("q", Q);
  fields.Check(CurveWithin(Cutoff, 20, 20000), "a cutoff lies between 20 and 20000 hertz");
  fields.Check(InRange(Q, 0.1f, 20), "the q lies between 0.1 and 20");
}

void Echo::Describe(Fields& fields) {
  fields("time", Time);
  fields("feedback", Feedback);
  fields("mix", Mix);
  fields.Check(InRange(Time, 0.01f, 2), "an echo comes back after 0.01 to 2 seconds");
  fields.Check(InRange(Feedback, 0, 0.9f), "the feedback lies between 0 and 0.9, or it would never end");
  fields.Check(InRange(Mix, 0, 1), "the mix lies between 0 and 1");
}

void Layer::Describe(Fields& fields) {
  fields("wave", Wave);
  ReadPitch(fields, Pitch);
  fields("bend", Bend);
  fields("voices", Voices);
  fields("detune", Detune);
  fields("gain", Gain);
  fields("start", Start);
  fields("length", Length);
  fields("envelope", Envelope);
  fields("filters", Filters);
  fields("drive", Drive);
  fields("notes", Notes);
  fields("tempo", Tempo);
  fields("legato", Legato);
  fields("seed", Seed);
  fields.Check(CurveWithin(Bend, -48, 48), "a bend lies within four octaves, in semitones");
  fields.Check(Voices >= 1 && Voices <= 8, "a layer has 1 to 8 voices");
  fields.Check(InRange(Detune, 0, 100), "the detune lies between 0 and 100 cents");
  fields.Check(InRange(Gain, 0, 4), "the gain lies between 0 and 4");
  fields.Check(InRange(Start, 0, kLongestLayer) && InRange(Length, 0, kLongestLayer),
               "start and length lie between 0 and 12 seconds");
  fields.Check(InRange(Drive, 0, 20), "the drive lies between 0 and 20");
  // Duration divides by the tempo when there are notes, so this range is checked before the two
  // checks that call it.
  fields.Check(InRange(Tempo, 20, 400), "the tempo lies between 20 and 400 beats a minute");
  fields.Check(InRange(Legato, 0.05f, 1), "the legato lies between 0.05 and 1");
  fields.Check(Duration() > 0, "the layer makes no sound: give it a decay, a length or notes");
  // Start and duration can each fit and still run over together, as 8 and 5 seconds do.
  fields.Check(Start + Duration() <= kLongestLayer, "a sound lasts at most 12 seconds");
}

float Layer::Duration() const {
  if (!Notes.empty()) {
    float beats = 0;
    for (const Note& note : Notes) beats += note.Beats;
    // Four notes of one beat at 120 beats a minute take 2 seconds, and the release follows them.
    return beats * 60 / Tempo + Envelope.Release;
  }
  const float shaped = Envelope.Attack + Envelope.Hold + Envelope.Decay;
  // A sustained layer lasts at least as long as its envelope's shape, while one without sustain
  // can be cut short by its length. With a shape of 0.5 seconds and a length of 0.2, the first
  // holds for 0.5 and the second for 0.2.
  const float held = Envelope.Sustain > 0 ? std::max(Length, shaped) : Length > 0 ? Length : shaped;
  return held + Envelope.Release;
}

void SoundRecipe::Describe(Fields& fields) {
  fields.Required("layers", Layers);
  fields("volume", Volume);
  fields("drive", Drive);
  fields("echo", Echo);
  fields.Check(!Layers.empty(), "a sound needs at least one layer");
  fields.Check(Volume > 0 && Volume <= 1, "the volume lies above 0 and at most 1");
  fields.Check(InRange(Drive, 0, 20), "the drive lies between 0 and 20");
}

}  // namespace engine
