#pragma once

#include <fmt/core.h>

#include <functional>
#include <string>

namespace engine {

// An error is our own fault and fails any test that did not expect it. Bad outside input is a warning.
enum class LogLevel { Info, Warning, Error };

// Writes to standard error.
void Log(LogLevel level, const std::string& text);
void SetLogLevel(LogLevel quietest);
// The listener hears of every error, so that tests and tools can fail on them. Empty removes it.
void SetErrorListener(std::function<void(const std::string&)> listener);

template <class... Args>
void LogInfo(fmt::format_string<Args...> format, Args&&... args) {
  Log(LogLevel::Info, fmt::vformat(format, fmt::make_format_args(args...)));
}

template <class... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
  Log(LogLevel::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
}

template <class... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
  Log(LogLevel::Error, fmt::vformat(format, fmt::make_format_args(args...)));
}

}  // namespace engine
