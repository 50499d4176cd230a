#pragma once

// Turns a recipe into samples. Pure arithmetic with no state between calls, so the same recipe gives the same sound.

#include <vector>

namespace engine {

struct SoundRecipe;

inline constexpr int kSampleRate = 44100;
// Where every rendered sound peaks at full volume, a little under full scale (about -3 dBFS), so that a few at once
// still leave the mixer room.
inline constexpr float kHeadroomPeak = 0.7f;

// Mono samples at kSampleRate, with no offset from zero and no sample beyond kHeadroomPeak.
std::vector<float> Render(const SoundRecipe& recipe);

}  // namespace engine
