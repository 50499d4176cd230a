#pragma once

// Where the game's milestones go: a file of one event a line in the data folder, cut back when it grows too big.
// Nothing leaves the machine.

#include <deque>
#include <filesystem>
#include <string>

#include "engine/container/scope.h"

namespace frame {

using namespace engine;

// How far a player got in a mode's stage.
enum class ProgressionStatus { Start, Complete, Fail };

// One for the run, in the project's scope.
class Analytics final : public Object {
 public:
  static constexpr std::string_view kFileName = "analytics.log";
  // Past this the oldest half of the file is dropped.
  static constexpr size_t kMaxFileBytes = 256 * 1024;
  static constexpr size_t kRemembered = 1000;
  // Real seconds an event may wait before the file is written.
  static constexpr double kWriteDelay = 1;

  Analytics();
  ~Analytics() override;

  // Starts the file beside the preferences; until then events are kept in memory only.
  void Initialize();
  bool IsInitialized() const { return _initialized; }
  void DesignEvent(std::string name);
  // A mode's stage started, won or lost: the mode's name, then the stage's (the event and a count). It goes to the
  // file and the list as "Progression:" + status + ":" + first + ":" + second.
  void ProgressionEvent(ProgressionStatus status, std::string_view first, std::string_view second);
  // The names sent since the world began, oldest first.
  const std::deque<std::string>& Sent() const { return _sent; }
  void Flush();
  const std::filesystem::path& File() const { return _file; }

 private:
  std::deque<std::string> _sent;
  std::string _text;
  std::filesystem::path _file;
  std::optional<double> _unwrittenSince;
  // The last write was refused, and said so.
  bool _refused = false;
  bool _initialized = false;
};

// Opens analytics when the project starts, then asks the online services to start in "production".
class OnlineServices;

class ProjectInitialize final : public Service {
 public:
  ProjectInitialize(Analytics& analytics, OnlineServices& online) : _analytics(analytics), _online(online) {}

  void Initialize() override;
  void Start() override;

  std::string environment = "production";

 private:
  Analytics& _analytics;
  OnlineServices& _online;
};

// Checks the mobile services' dependencies when the project starts, and ignores what it hears.
class AnalyticsService final : public Service {
 public:
  void Start() override;
};

// The online services' local stand-in, in the project's scope: it starts at once, in whatever environment it is
// given.
class OnlineServices final : public Object {
 public:
  Task<> Initialize(std::string environment);
  const std::string& Environment() const { return _environment; }
  bool IsInitialized() const { return _initialized; }

 private:
  std::string _environment;
  bool _initialized = false;
};

}  // namespace frame
