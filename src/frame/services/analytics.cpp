#include "frame/services/analytics.h"

#include "engine/core/log.h"
#include "engine/core/names.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "engine/tasks/task.h"
#include "frame/prefs/player_prefs.h"

namespace frame {

Analytics::Analytics() {
  OnPhase(Phase::Presentation).Subscribe(*this, [this] {
    if (_unwrittenSince && Time().Now(TimeBase::Real) - *_unwrittenSince >= kWriteDelay) Flush();
  });
}

// Events that have waited less than kWriteDelay would otherwise be lost at shutdown.
Analytics::~Analytics() { Flush(); }

void Analytics::Initialize() {
  _initialized = true;
  if (Prefs().File().empty()) return;
  _file = Prefs().File().parent_path() / kFileName;
  _text = ReadWholeFile(_file, kMaxFileBytes).value_or("");
}

void Analytics::DesignEvent(std::string name) {
  // A line break inside a name would forge a second event.
  std::erase_if(name, [](char c) { return c == '\n' || c == '\r'; });
  _text += fmt::format("{:.3f} {}\n", Time().Now(TimeBase::Real), name);
  _sent.push_back(std::move(name));
  if (_sent.size() > kRemembered) _sent.pop_front();
  if (_text.size() > kMaxFileBytes) {
    // Searches from half the limit before the end for a line break, so the kept text starts on a
    // whole line. At 262150 bytes the search starts at 131078.
    const size_t cut = _text.find('\n', _text.size() - kMaxFileBytes / 2);
    _text.erase(0, cut == std::string::npos ? _text.size() : cut + 1);
  }
  // Counts from the first waiting event, so a steady stream of events cannot keep putting the
  // write off.
  if (!_unwrittenSince) _unwrittenSince = Time().Now(TimeBase::Real);
}

void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view first, std::string_view second) {
  DesignEvent(fmt::format("Progression:{}:{}:{}", EnumName(status), first, second));
}

void Analytics::Flush() {
  if (!_unwrittenSince) return;
  // Cleared even when the write then fails: there is no retry each frame, but _text keeps the
  // lines and the next event's write carries them.
  _unwrittenSince.reset();
  if (_file.empty()) return;
  const FileWriteResult written = WriteFileSafely(_file, _text);
  // Told once in a run of refusals: a full disk stays full, and every milestone would say so again.
  if (!written && !_refused) LogWarning("analytics could not be written: {}", written.Error);
  _refused = !written;
}

void ProjectInitialize::Initialize() { _analytics.Initialize(); }

void ProjectInitialize::Start() {
  // The next sandbox start loads its autosave.
  Prefs().SetString(Consts::AUTO_SAVE_KEY, "");
  Run(_online.Initialize(environment));
}

void AnalyticsService::Start() {
  Run([]() -> Task<> {
    co_await NextFrame();
    LogInfo("mobile services: dependencies checked");
  });
}

// The name is taken by value because the coroutine outlives the call that started it.
Task<> OnlineServices::Initialize(std::string environment) {
  _environment = std::move(environment);
  co_await NextFrame();
  _initialized = true;
}

}  // namespace frame
