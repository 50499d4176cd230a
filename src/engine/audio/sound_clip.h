#pragma once

#include <span>
#include <vector>

#include "engine/content/asset.h"

namespace engine {

// A short sound, rendered once from its recipe when the file loads (see engine/audio/sound_recipe.h), and shared.
// In content: "sounds/knock", or the recipe written in place.
class SoundClip final : public DataAsset {
 public:
  void Describe(Fields& fields) override;

  // Mono samples at kSampleRate (engine/audio/synth.h), none beyond kHeadroomPeak.
  std::span<const float> Samples() const { return _samples; }
  // In seconds, at a pitch of 1.
  float Length() const;
  // The loudest sample's size.
  float Peak() const { return _peak; }
  // For tests and tools: a clip of samples made by hand.
  static std::shared_ptr<SoundClip> FromSamples(std::vector<float> samples, std::string_view name);

 private:
  void SetSamples(std::vector<float> samples);

  std::vector<float> _samples;
  float _peak = 0;
};

}  // namespace engine
