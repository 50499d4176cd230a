/*
 * Reads the tuning tables into the members that services see through the interfaces, and checks
 * some of their ranges as it does so. The two cast tables share one reader, so a rule added there
 * holds for taps and drags alike. GetText alone does work after loading: it deals out lines from a
 * shuffled queue and refills it when it runs dry.
 */
#include "frame/data/tuning_data.h"

#include <algorithm>

#include "engine/audio/sound_clip.h"
#include "engine/content/fields.h"
#include "engine/scene/world.h"

namespace frame {

REGISTER_TYPE(VFXData);
REGISTER_TYPE(SlowMoData);
REGISTER_TYPE(SelectionSettings);
REGISTER_TYPE(DragData);
REGISTER_TYPE(PauseData);
REGISTER_TYPE(HealthData);
REGISTER_TYPE(CameraSettings);
REGISTER_TYPE(ChargeWeaponsData);
REGISTER_TYPE(ZorbinLevelData);
REGISTER_TYPE(ZorbinLevel);

void ParticleData::Describe(Fields& fields) {
  REQUIRED_FIELD(Name);
  FIELD(MaxCount);
  REQUIRED_FIELD(Particle);
  FIELD(Duration);
  // Zero is allowed and means the effect is never lent, since VFXFactory refuses once the active
  // count reaches MaxCount.
  fields.Check(MaxCount >= 0, "MaxCount cannot be negative");
  fields.Check(Duration >= 0, "Duration cannot be negative");
}

void VFXData::Describe(Fields& fields) {
  fields("_particleData", ParticleData);
  for (size_t i = 0; i < ParticleData.size(); ++i) {
    // Each pair is compared once: three rows give 1-0, 2-0 and 2-1. VFXFactory keys its pools by
    // name and throws on a repeat.
    for (size_t j = 0; j < i; ++j) fields.Check(ParticleData[i].Name != ParticleData[j].Name, "effect names repeat");
  }
}

void SlowMoData::Describe(Fields& fields) { fields("_sound", Sound); }

void SphereCastTuning::DescribeCast(Fields& fields) {
  fields("_layerMask", LayerMask);
  FIELD(SphereCastRadius);
  FIELD(SphereCastMinRadius);
  FIELD(SphereCastMaxRadius);
  fields.Check(SphereCastRadius >= 0 && SphereCastMinRadius >= 0, "a cast's radii cannot be negative");
  // With the least already held at 0 or more, this also keeps the most from being negative.
  fields.Check(SphereCastMinRadius <= SphereCastMaxRadius, "SphereCastMinRadius cannot be above SphereCastMaxRadius");
}

void SelectionSettings::Describe(Fields& fields) {
  DescribeCast(fields);
  FIELD(MaxClickTime);
  FIELD(MaxClickDistance);
  FIELD(RayDistance);
}

void DragData::Describe(Fields& fields) {
  DescribeCast(fields);
  fields("_rayDistance", RayDistance);
}

void PauseData::Describe(Fields& fields) { FIELD(StopGameOnPause); }

void HealthData::Describe(Fields& fields) { FIELD(MaxHealth); }

void CameraSettings::Describe(Fields& fields) {
  fields("_cameraXYSensitivity", CameraXYSensitivity);
  fields("_cameraZoomSensitivity", CameraZoomSensitivity);
  FIELD(SensitivityMultiplayer);
  fields("_maxZoom", MaxZoom);
  fields("_minZoom", MinZoom);
  fields("_minMaxX", MinMaxX);
  fields("_minMaxY", MinMaxY);
  fields.Check(MinZoom <= MaxZoom, "_minZoom is the farthest and must lie below _maxZoom");
}

// _queueWords is not read here because GetText builds it while running.
void ChargeWeaponsData::Describe(Fields& fields) { FIELD(_words); }

std::string ChargeWeaponsData::GetText() const {
  // Without this the queue would still be empty after the refill, and taking its front would be
  // undefined.
  if (_words.empty()) return {};
  if (_queueWords.empty()) {
    std::vector<std::pair<float, std::string>> keyed;
    // Each word gets its key before the sort, so comparisons stay consistent during it. Words are
    // copied, which keeps _words whole for the next cycle. A line that ended one cycle may open
    // the next.
    for (const std::string& word : _words) keyed.emplace_back(Random().Range(0.0f, 1.0f), word);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, word] : keyed) _queueWords.push_back(std::move(word));
  }
  std::string text = std::move(_queueWords.front());
  _queueWords.pop_front();
  return text;
}

void ZorbinLevel::Describe(Fields& fields) {
  FIELD(_winCondition);
  FIELD(_characters);
  FIELD(_objects);
}

void ZorbinLevelData::Describe(Fields& fields) { FIELD(Levels); }

}  // namespace frame
