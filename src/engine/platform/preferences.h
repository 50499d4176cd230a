#pragma once

// The player's preferences: one typed value per key, kept as JSON in the data folder.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/clock.h"
#include "engine/core/object.h"

namespace engine {

using PreferenceValue = std::variant<int, float, std::string>;

// A read of a missing key, or of a key that holds another type, gives the default. Changes reach the disk through
// SaveIfDue, which the application calls every frame, and through Save on lost focus and at exit. Until Open it
// lives in memory only, as in tests.
class Preferences : public Object {
 public:
  static constexpr std::string_view kFileName = "prefs.json";
  // Real seconds a change may wait, so that a dragged slider is written once and not every frame.
  static constexpr double kSaveDelay = 0.5;
  // After each refused write the next waits twice as long, up to this many real seconds.
  static constexpr double kLongestRetry = 60;
  // Far more than any player's progress takes; a larger file is not read, and counts as damaged.
  static constexpr size_t kMaxFileBytes = 1024 * 1024;

  Preferences() = default;
  // Saves what is unsaved.
  ~Preferences() override;

  // Reads the file in `folder`. A file that cannot be read as preferences is set aside under a name with `today`'s
  // date, with a warning, and the game starts from none; a value that no preference can hold (a number beyond its
  // type's range, a list) is dropped alone, with a warning.
  void Open(const std::filesystem::path& folder, Clock::Date today);
  // Empty until Open.
  const std::filesystem::path& File() const { return _file; }

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string fallback = {}) const;
  bool HasKey(std::string_view key) const { return _values.contains(key); }

  void SetInt(std::string_view key, int value) { Set(key, value); }
  void SetFloat(std::string_view key, float value) { Set(key, value); }
  void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
  void Set(std::string_view key, PreferenceValue value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // In key order.
  const std::map<std::string, PreferenceValue, std::less<>>& Values() const { return _values; }
  bool HasUnsavedChanges() const { return _unsaved; }

  // Writes now if anything changed. False when the disk refused, with a warning the first time in a row; the
  // changes stay unsaved.
  bool Save();
  // Saves once changes have waited kSaveDelay, or after a refusal the retry's longer wait; `realNow` is the clock's
  // real time.
  void SaveIfDue(double realNow);

  // The file's text for these values, and back; empty when the text is not a JSON object.
  static std::string Encode(const std::map<std::string, PreferenceValue, std::less<>>& values);
  static std::optional<std::map<std::string, PreferenceValue, std::less<>>> Decode(std::string_view text);

 private:
  template <class T>
  T Get(std::string_view key, T fallback) const;

  std::map<std::string, PreferenceValue, std::less<>> _values;
  std::filesystem::path _file;
  bool _unsaved = false;
  std::optional<double> _unsavedSince;
  double _retryDelay = kSaveDelay;
  // The last write was refused, and said so.
  bool _refused = false;
};

// The world's preferences, which the application opens on the data folder.
Preferences& Prefs();

}  // namespace engine
