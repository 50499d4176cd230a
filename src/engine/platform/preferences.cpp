#include "engine/platform/preferences.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/scene/world.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Where a damaged file goes: beside it, with the date, and never over an earlier one.
fs::path SetAsideName(const fs::path& file, Clock::Date today) {
  const std::time_t time = std::chrono::system_clock::to_time_t(today);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &parts);
  fs::path aside = file;
  aside += fmt::format(".damaged-{}", stamp);
  for (int copy = 2; fs::exists(aside); ++copy) {
    aside = file;
    aside += fmt::format(".damaged-{}-{}", stamp, copy);
  }
  return aside;
}

}  // namespace

Preferences::~Preferences() { Save(); }

void Preferences::Open(const fs::path& folder, Clock::Date today) {
  _file = folder / kFileName;
  _values.clear();
  _unsaved = false;
  _unsavedSince.reset();
  std::error_code error;
  if (!fs::exists(_file, error)) return;
  const std::optional<std::string> text = ReadWholeFile(_file);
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
  if (const FileWriteResult result = WriteFileSafely(_file, Encode(_values)); !result) {
    LogWarning("the preferences were not saved: {}", result.Error);
    _unsavedSince.reset();
    return false;
  }
  _unsaved = false;
  _unsavedSince.reset();
  return true;
}

void Preferences::SaveIfDue(double realNow) {
  if (!_unsaved || _file.empty()) return;
  if (!_unsavedSince) _unsavedSince = realNow;
  if (realNow - *_unsavedSince >= kSaveDelay) Save();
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
    if (value.is_number_integer() && value.get<int64_t>() == static_cast<int>(value.get<int64_t>())) {
      values.emplace(key, static_cast<int>(value.get<int64_t>()));
    } else if (value.is_number_float()) {
      values.emplace(key, value.get<float>());
    } else if (value.is_string()) {
      values.emplace(key, value.get<std::string>());
    } else {
      return std::nullopt;
    }
  }
  return values;
}

Preferences& Prefs() { return SystemOf<Preferences>(); }

}  // namespace engine
