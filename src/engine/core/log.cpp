/*
 * Writes messages at or above a set level to standard error and passes errors on to one listener.
 */
#include "engine/core/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {
namespace {

LogLevel quietestLevel = LogLevel::Info;
std::function<void(const std::string&)> errorListener;

spdlog::logger MakeLogger() {
  // The _st sink takes no lock, so logging must stay on one thread.
  spdlog::logger logger("game", std::make_shared<spdlog::sinks::stderr_color_sink_st>());
  logger.set_pattern("%T %^%l%$: %v");
  return logger;
}

}  // namespace

void Log(LogLevel level, const std::string& text) {
  static spdlog::logger logger = MakeLogger();
  // Indexed by LogLevel, so the order must match that enum.
  constexpr spdlog::level::level_enum kLevels[] = {spdlog::level::info, spdlog::level::warn, spdlog::level::err};
  if (level >= quietestLevel) logger.log(kLevels[static_cast<int>(level)], text);
  if (level == LogLevel::Error && errorListener) errorListener(text);
}

void SetLogLevel(LogLevel quietest) { quietestLevel = quietest; }

void SetErrorListener(std::function<void(const std::string&)> listener) { errorListener = std::move(listener); }

}  // namespace engine
