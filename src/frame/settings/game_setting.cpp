/*
 * Turns lists of typed parameters into lookup tables and picks the main setting by the device's
 * memory. SettingsManager::Initialize chooses a variation, and AddSetting builds each setting's
 * tables before storing it by name. A lookup then goes from setting name to value type to key, and
 * throws SettingNotFound when a step fails.
 */
#include "frame/settings/game_setting.h"

#include <unistd.h>

#include "engine/content/fields.h"

namespace frame {

REGISTER_TYPE(GameSetting);
REGISTER_TYPE(ScriptableSettingsByRam);

// Key and type must be present; the four value fields are optional, and GetValue reads just the
// one that Type selects.
void GameSetting::ParameterData::Describe(Fields& fields) {
  fields.Required("_key", Key);
  fields.Required("_parameterType", Type);
  FIELD(StringValue);
  FIELD(BoolValue);
  FIELD(FloatValue);
  FIELD(IntValue);
}

GameSetting::Value GameSetting::ParameterData::GetValue() const {
  switch (Type) {
    case ParameterType::Float:
      return FloatValue;
    case ParameterType::Int:
      return IntValue;
    case ParameterType::String:
      return StringValue;
    case ParameterType::Bool:
      return BoolValue;
  }
  // Reached when Type holds a number outside the enumeration.
  throw std::out_of_range("parameter: not a type of GameSetting");
}

void GameSetting::Describe(Fields& fields) {
  REQUIRED_FIELD(SettingName);
  FIELD(Parameters);
}

void GameSetting::Initialize() const {
  if (_initialized) return;
  // If GetValue threw during an earlier attempt, the tables are half filled and _initialized is
  // still false; clearing lets the build start over.
  _settingParameters.clear();
  for (const ParameterData& parameter : Parameters) {
    // Each type has its own table, so one key may stand under both Int and Bool without a clash.
    auto& table = _settingParameters[parameter.Type];
    const Value value = parameter.GetValue();
    if (!table.emplace(parameter.Key, value).second) {
      LogWarning("Key: {} value: {} contains in {}", parameter.Key,
                 std::visit([](const auto& v) { return fmt::format("{}", v); }, value), SettingName);
    }
  }
  _initialized = true;
}

// Before Initialize the tables are empty and every lookup throws, even for keys listed in
// Parameters.
const GameSetting::Value& GameSetting::Find(std::string_view key, ParameterType type) const {
  const auto table = _settingParameters.find(type);
  if (table != _settingParameters.end()) {
    if (const auto found = table->second.find(key); found != table->second.end()) return found->second;
  }
  throw SettingNotFound(fmt::format("{} holds no {} \"{}\"", SettingName, EnumName(type), key));
}

// Once initialized, lists the tables by type and then key, without repeated keys; before that,
// lists Parameters in their own order, repeats included.
std::string GameSetting::ToString() const {
  std::string text = SettingName;
  const auto show = [](const Value& v) { return std::visit([](const auto& x) { return fmt::format("{}", x); }, v); };
  if (_initialized) {
    for (const auto& [type, table] : _settingParameters) {
      for (const auto& [key, value] : table) text += fmt::format("\n kv: {} {}", key, show(value));
    }
  } else {
    for (const ParameterData& parameter : Parameters)
      text += fmt::format("\n {} : {}", parameter.Key, show(parameter.GetValue()));
  }
  return text;
}

void SettingVariation::Describe(Fields& fields) {
  FIELD(GiBytes);
  REQUIRED_FIELD(MainGameSettings);
}

void SettingByRAM::Describe(Fields& fields) { fields("Variations", Variations); }

void ScriptableSettingsByRam::Describe(Fields& fields) { fields("SettingByRAM", SettingByRAM); }

// Relies on ascending GiBytes, because the walk stops at the first successor that is too large.
// With variations for 0, 3 and 6 GiB, a device of 3700 MiB counts as 4 GiB and gets the one for 3.
const SettingVariation* SettingByRAM::GetValidSetting(int memoryMiB) const {
  if (Variations.empty()) return nullptr;
  // Rounds up to whole GiB, as systems often report a little less than the memory fitted: 3700 +
  // 1023 = 4723, divided by 1024 gives 4. An unknown size of 0 stays 0.
  const int memory = (memoryMiB + 1023) / 1024;
  size_t chosen = 0;
  while (chosen + 1 < Variations.size() && Variations[chosen + 1].GiBytes <= memory) ++chosen;
  return &Variations[chosen];
}

int DeviceMemoryMiB() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // The product is taken in long long, since a byte count can pass the range of 32 bits; only the
  // MiB figure is narrowed to int.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

void SettingsManager::Initialize() {
  const SettingVariation* variation = _settingsByRam.SettingByRAM.GetValidSetting(_memoryMiB);
  // An empty list, or a chosen variation without its asset, stops start-up here, before any
  // setting is added.
  if (!variation || !variation->MainGameSettings) throw std::logic_error("there is no variation of the main setting");
  AddSetting(variation->MainGameSettings);
  for (const Asset<GameSetting>& setting : _settings) AddSetting(setting);
}

const GameSetting& SettingsManager::GetSetting(std::string_view settingName) const {
  const auto found = _gameSettings.find(settingName);
  if (found == _gameSettings.end()) throw SettingNotFound(fmt::format("no setting is named \"{}\"", settingName));
  return *found->second;
}

void SettingsManager::AddSetting(Asset<GameSetting> setting) {
  // Done before storing, so that a setting found by name already has its tables.
  setting->Initialize();
  _gameSettings.insert_or_assign(setting->SettingName, std::move(setting));
}

// A missing setting, a missing key and a value of another type all end in the same warning and
// false; other exceptions pass through.
bool PaintAllowed(const ISettingsManager& settings) {
  try {
    return settings.GetValue<bool>(SettingsConsts::MAIN_SETTING, SettingsConsts::PAINT_3D_ENABLED,
                                   GameSetting::ParameterType::Bool);
  } catch (const SettingNotFound& error) {
    LogWarning("paint stays off: {}", error.what());
    return false;
  }
}

// Looks in the Int table alone, so a limit stored as Float counts as missing even when its number
// is whole.
int MostCharacters(const ISettingsManager& settings) {
  return settings.GetValue<int>(SettingsConsts::MAIN_SETTING, SettingsConsts::CHARACTER_MAX_COUNT,
                                GameSetting::ParameterType::Int);
}

}  // namespace frame
