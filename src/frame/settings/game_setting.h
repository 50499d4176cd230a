#pragma once

// Named tables of typed switches and limits, and the manager that answers for them all run long.

#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/container/scope.h"
#include "engine/content/asset.h"
#include "engine/core/log.h"

namespace frame {

using namespace engine;

namespace SettingsConsts {
inline constexpr std::string_view MAIN_SETTING = "MAIN_SETTING";
inline constexpr std::string_view CHARACTER_MAX_COUNT = "CHARACTER_MAX_COUNT";
inline constexpr std::string_view PAINT_3D_ENABLED = "PAINT_3D_ENABLED";
inline constexpr std::string_view GRAPHIC_QUALITY = "GRAPHIC_QUALITY";
inline constexpr std::array<std::string_view, 3> ParamKeys{CHARACTER_MAX_COUNT, PAINT_3D_ENABLED, GRAPHIC_QUALITY};
inline constexpr std::array<std::string_view, 1> SettingsNames{MAIN_SETTING};
}  // namespace SettingsConsts

// A lookup of a setting or key that is not there, or of the wrong type.
class SettingNotFound : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class GameSetting final : public DataAsset {
 public:
  enum class ParameterType { Float = 0, Int = 1, String = 2, Bool = 3 };
  using Value = std::variant<float, int, std::string, bool>;

  struct ParameterData {
    void Describe(Fields& fields);
    Value GetValue() const;

    std::string Key;
    ParameterType Type = ParameterType::Int;
    std::string StringValue;
    bool BoolValue = false;
    float FloatValue = 0;
    int IntValue = 0;
  };

  void Describe(Fields& fields) override;

  // Builds the typed tables from Parameters, once. A key repeated under one type keeps its first value, with a
  // warning.
  void Initialize() const;
  bool Initialized() const { return _initialized; }

  // Throws SettingNotFound when the key is not stored under that type, or T is not that type's value.
  template <class T>
  T GetValue(std::string_view key, ParameterType type) const {
    const Value& value = Find(key, type);
    if (const T* typed = std::get_if<T>(&value)) return *typed;
    throw SettingNotFound(fmt::format("\"{}\" in {} is not of the type asked for", key, SettingName));
  }
  std::string ToString() const;

  std::string SettingName;
  std::vector<ParameterData> Parameters;

 private:
  const Value& Find(std::string_view key, ParameterType type) const;

  mutable std::map<ParameterType, std::map<std::string, Value, std::less<>>> _settingParameters;
  mutable bool _initialized = false;
};

// One variant of the main setting, for devices with at least GiBytes of memory.
struct SettingVariation {
  void Describe(Fields& fields);
  bool IsValid(int giBytes) const { return giBytes >= GiBytes; }

  int GiBytes = 0;
  Asset<GameSetting> MainGameSettings;
};

// The variations in ascending order of memory.
struct SettingByRAM {
  void Describe(Fields& fields);
  // The last variation whose successor asks for more than the device has; the first when the device has less than
  // all of them; null when there are none.
  const SettingVariation* GetValidSetting(int memoryMiB) const;

  std::vector<SettingVariation> Variations;
};

struct ISettingsByRam : Interface {
  SettingByRAM SettingByRAM;
};
class ScriptableSettingsByRam final : public DataAsset, public ISettingsByRam {
 public:
  void Describe(Fields& fields) override;
};

// The device's memory in MiB, as the system reports it.
int DeviceMemoryMiB();

class ISettingsManager : public Interface {
 public:
  // Throws SettingNotFound.
  virtual const GameSetting& GetSetting(std::string_view settingName) const = 0;
  virtual void AddSetting(Asset<GameSetting> setting) = 0;

  template <class T>
  T GetValue(std::string_view settingName, std::string_view key, GameSetting::ParameterType type) const {
    return GetSetting(settingName).GetValue<T>(key, type);
  }
};

// Whether the main setting lets the game paint blood; a project without that setting paints nothing, with a warning.
bool PaintAllowed(const ISettingsManager& settings);
// The most people that stand in the yard at once, by the main setting. Throws SettingNotFound.
int MostCharacters(const ISettingsManager& settings);

// Loads the memory-chosen main setting, then the listed ones (a later one of a name replaces an earlier).
class SettingsManager final : public Service, public ISettingsManager {
 public:
  SettingsManager(std::vector<Asset<GameSetting>> settings, const ISettingsByRam& settingsByRam,
                  int memoryMiB = DeviceMemoryMiB())
      : _settings(std::move(settings)), _settingsByRam(settingsByRam), _memoryMiB(memoryMiB) {}

  void Initialize() override;
  const GameSetting& GetSetting(std::string_view settingName) const override;
  void AddSetting(Asset<GameSetting> setting) override;

 private:
  std::vector<Asset<GameSetting>> _settings;
  const ISettingsByRam& _settingsByRam;
  int _memoryMiB;
  std::map<std::string, Asset<GameSetting>, std::less<>> _gameSettings;
};

}  // namespace frame
