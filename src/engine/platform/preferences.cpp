#include "engine/platform/preferences.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/scene/world.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// The value a preference holds for this JSON, if any: a number of the range of its type, or a text.
std::optional<PreferenceValue> Typed(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const uint64_t number = value.get<uint64_t>();
    if (number <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(number);
    return std::nullopt;
  }
  if (value.is_number_integer()) {
    const int64_t number = value.get<int64_t>();
    if (std::in_range<int>(number)) return static_cast<int>(number);
    return std::nullopt;
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (std::isfinite(number) && std::abs(number) <= std::numeric_limits<float>::max()) {
      return static_cast<float>(number);
    }
    return std::nullopt;
  }
  if (value.is_string()) return value.get<std::string>();
  return std::nullopt;
}

// A value quoted in a warning, never a page long.
std::string Shortened(std::string text) {
  constexpr size_t kShown = 40;
  if (text.size() > kShown) text = text.substr(0, kShown) + "...";
  return text;
}

}  // namespace

Preferences::~Preferences() { Save(); }

void Preferences::Open(const fs::path& folder, Clock::Date today) {
  _file = folder / kFileName;
  // What a write cut short by a crash left behind: preferences and the other files the data folder keeps.
  RemoveAbandonedTemporaries(folder);
  _values.clear();
  _unsaved = false;
  _unsavedSince.reset();
  _refused = false;
  _retryDelay = kSaveDelay;
  std::error_code error;
  if (!fs::exists(_file, error)) return;
  const std::optional<std::string> text = ReadWholeFile(_file, kMaxFileBytes);
  if (auto values = text ? Decode(*text) : std::nullopt) {
    _values = std::move(*values);
    return;
  }
  const fs::path aside = SetAsideName(_file, today);
  fs::rename(_file, aside, error);
  if (error) {
    // Left where it is, and not written over: the game plays on without saving preferences.
    LogWarning("the preferences in {} are damaged and could not be set aside ({}); they will not be saved",
               _file.string(), error.message());
    _file.clear();
    return;
  }
  LogWarning("the preferences in {} were damaged; they are kept as {} and the game starts afresh", _file.string(),
             aside.filename().string());
}

template <class T>
T Preferences::Get(std::string_view key, T fallback) const {
  const auto found = _values.find(key);
  if (found == _values.end()) return fallback;
  const T* value = std::get_if<T>(&found->second);
  return value ? *value : fallback;
}

int Preferences::GetInt(std::string_view key, int fallback) const { return Get(key, fallback); }
float Preferences::GetFloat(std::string_view key, float fallback) const { return Get(key, fallback); }
std::string Preferences::GetString(std::string_view key, std::string fallback) const {
  return Get(key, std::move(fallback));
}

void Preferences::Set(std::string_view key, PreferenceValue value) {
  if (const float* number = std::get_if<float>(&value); number && !std::isfinite(*number)) {
    throw std::invalid_argument(fmt::format("the preference \"{}\" cannot hold {}", key, *number));
  }
  const auto found = _values.find(key);
  if (found != _values.end() && found->second == value) return;
  _values.insert_or_assign(std::string(key), std::move(value));
  _unsaved = true;
}

void Preferences::DeleteKey(std::string_view key) {
  const auto found = _values.find(key);
  if (found == _values.end()) return;
  _values.erase(found);
  _unsaved = true;
}

void Preferences::DeleteAll() {
  if (_values.empty()) return;
  _values.clear();
  _unsaved = true;
}

bool Preferences::Save() {
  if (!_unsaved || _file.empty()) return true;
  _unsavedSince.reset();
  if (const FileWriteResult result = WriteFileSafely(_file, Encode(_values)); !result) {
    // Told once: a full disk stays full for a while, and the tries that follow wait longer and longer.
    if (!_refused) LogWarning("the preferences were not saved: {}; the game tries again now and then", result.Error);
    _refused = true;
    _retryDelay = std::min(_retryDelay * 2, kLongestRetry);
    return false;
  }
  if (_refused) LogInfo("the preferences were saved after all");
  _refused = false;
  _retryDelay = kSaveDelay;
  _unsaved = false;
  return true;
}

void Preferences::SaveIfDue(double realNow) {
  if (!_unsaved || _file.empty()) return;
  if (!_unsavedSince) _unsavedSince = realNow;
  if (realNow - *_unsavedSince >= _retryDelay) Save();
}

std::string Preferences::Encode(const std::map<std::string, PreferenceValue, std::less<>>& values) {
  nlohmann::ordered_json file = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values) {
    if (const float* number = std::get_if<float>(&value)) {
      // Through the shortest text that reads back as the same float, so that 0.1 is written as 0.1.
      file[key] = std::stod(fmt::format("{}", *number));
    } else {
      std::visit([&](const auto& typed) { file[key] = typed; }, value);
    }
  }
  return file.dump(2) + "\n";
}

std::optional<std::map<std::string, PreferenceValue, std::less<>>> Preferences::Decode(std::string_view text) {
  const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
  if (!file.is_object()) return std::nullopt;
  std::map<std::string, PreferenceValue, std::less<>> values;
  for (const auto& [key, value] : file.items()) {
    if (std::optional<PreferenceValue> typed = Typed(value)) {
      values.emplace(key, std::move(*typed));
    } else {
      // One key edited by hand, or written by a later version, costs that key and not the player's progress.
      LogWarning("the preference \"{}\" holds {}, which no preference can hold; it is dropped", key,
                 Shortened(value.dump()));
    }
  }
  return values;
}

Preferences& Prefs() { return SystemOf<Preferences>(); }

}  // namespace engine
