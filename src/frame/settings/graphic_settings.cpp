/*
 * Settles the run's drawing preset and, from its Profile, the quality level. ActiveSetting
 * dereferences what Initialize picks here, so Initialize has to run first.
 */
#include "frame/settings/graphic_settings.h"

#include "engine/content/fields.h"
#include "frame/settings/game_setting.h"

namespace frame {

REGISTER_TYPE(GraphicSetting);

void GraphicSetting::Describe(Fields& fields) {
  FIELD(SettingId);
  FIELD(Profile);
}

void GraphicSettingsService::Initialize() {
  const int value = _settingsManager.GetValue<int>(SettingsConsts::MAIN_SETTING, SettingsConsts::GRAPHIC_QUALITY,
                                                   GameSetting::ParameterType::Int);
  if (_graphicPresets.empty()) throw std::logic_error("there are no graphics presets");
  // The first preset stands in until an id matches: with ids 0 and 3, a stored 7 leaves it chosen.
  _activeSetting = _graphicPresets.front();
  for (const Asset<GraphicSetting>& preset : _graphicPresets) {
    if (preset && preset->SettingId == value) {
      _activeSetting = preset;
      break;
    }
  }
  // Chosen once: every scene of the run is drawn with it.
  SetHighQuality(_activeSetting->Profile == QualityLevel::High);
}

}  // namespace frame
