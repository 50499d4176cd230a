/*
 * Renders a recipe into samples while the content is read, and keeps only the samples and their
 * peak. Loading and FromSamples both go through SetSamples, so the peak fits the samples held;
 * with no samples it is 0.
 */
#include "engine/audio/sound_clip.h"

#include "engine/audio/sound_recipe.h"
#include "engine/audio/synth.h"
#include "engine/content/fields.h"

namespace engine {

REGISTER_TYPE(SoundClip);

void SoundClip::Describe(Fields& fields) {
  SoundRecipe recipe;
  recipe.Describe(fields);
  SetSamples(Render(recipe));
}

void SoundClip::SetSamples(std::vector<float> samples) {
  _samples = std::move(samples);
  _peak = 0;
  for (const float sample : _samples) _peak = std::max(_peak, std::abs(sample));
}

// One sample is one frame, as the clip is mono.
float SoundClip::Length() const { return static_cast<float>(_samples.size()) / kSampleRate; }

std::shared_ptr<SoundClip> SoundClip::FromSamples(std::vector<float> samples, std::string_view name) {
  auto clip = std::make_shared<SoundClip>();
  clip->SetSamples(std::move(samples));
  clip->SetAssetPath(name);
  return clip;
}

}  // namespace engine
