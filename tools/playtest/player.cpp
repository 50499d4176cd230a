/*
 * Drives one game application frame by frame and feeds it touches, preferences, a calendar date
 * and an error listener. Anything that goes through App() boots the game on demand, and Run, the
 * finger calls and the veteran restart advance time through RunFrames, which counts the frame,
 * times it and collects mixed audio. Options, allowed errors, the advert answer and the kept mix
 * live in the player rather than in the application, so they outlast Shutdown and shape the next
 * boot.
 */
#include "player.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "catalogue.h"
#include "engine/audio/audio_system.h"
#include "engine/container/scope_root.h"
#include "engine/content/node.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "script.h"

namespace playtest {
namespace {

// Touch ids are the system's and say nothing of order; these keep that honest.
constexpr int64_t kFirstTouchId = 7001;
// How long a scene may take to load again.
constexpr double kLongestLoad = 10;

// Rounds to the nearest frame, so 0.1 s at 30 frames a second gives 3, and less than half a frame
// gives 0.
int FramesIn(double seconds) { return static_cast<int>(std::lround(seconds / app::Application::kFrameSeconds)); }

}  // namespace

double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Null when the scene has no root or the root carries no ScopeRoot, so callers check the result
// before finding services in it.
engine::Ref<engine::Scope> SceneScope() {
  const engine::Ref<engine::SceneObject> root = engine::World::Current().SceneRoot();
  const engine::Ref<engine::ScopeRoot> scope = root ? root->Get<engine::ScopeRoot>() : nullptr;
  return scope ? scope->Container() : nullptr;
}

Player::Player(app::LaunchOptions options) : _options(std::move(options)) {
  // Set before any boot, so errors logged while the game starts are heard too. The lambda holds
  // `this`, which is why the destructor has to clear the listener.
  engine::SetErrorListener([this](const std::string& text) { HeardError(text); });
}

Player::~Player() {
  // Shutting down comes first so that errors logged while the game closes still reach the
  // listener.
  Shutdown();
  engine::SetErrorListener({});
}

void Player::HeardError(const std::string& text) {
  ++_errorCount;
  // An allowed text matches anywhere in the error: "not found" covers "texture not found: a.png".
  // The error has already been counted by then, allowed or not.
  const bool allowed = std::any_of(_allowed.begin(), _allowed.end(),
                                   [&](const std::string& part) { return text.find(part) != std::string::npos; });
  if (!allowed) _unexpected.push_back(text);
}

std::optional<std::string> Player::TakeUnexpectedError() {
  if (_unexpected.empty()) return std::nullopt;
  std::string first = _unexpected.front();
  // Drops the errors queued behind the first as well, so a later call reports just what was logged
  // since.
  _unexpected.clear();
  return first;
}

void Player::Boot() {
  if (_app) return;
  // Preferences set before boot are on disk when the game reads them.
  _earlyPrefs.reset();
  try {
    _app = std::make_unique<app::Application>(_options);
    // The mediator belongs to the application's own scope, so the stored answer is handed over
    // again at each boot.
    _app->ProjectScope()->Get<frame::AdMediator>().SetAnswer(_adverts);
    if (_veteran) StartAsVeteran();
  } catch (const engine::ContentError& error) {
    throw Failure{"the game to boot", fmt::format("broken content: {}", error.what())};
  } catch (const std::runtime_error& error) {
    throw Failure{"the game to boot", error.what()};
  }
}

void Player::MakeVeteran() {
  _veteran = true;
  if (_app) StartAsVeteran();
}

// The first scene is up by the end of the application's start, so it is started again on what a veteran has.
void Player::StartAsVeteran() {
  // The qualifier picks the free function. Unqualified, the name would find the member, which
  // calls back here without end while the game runs.
  playtest::MakeVeteran();
  engine::World& world = _app->World();
  world.LoadScene(world.SceneName());
  // Steps at most 300 frames, 10 s at 30 a second, and stops as soon as the load is no longer
  // pending. These frames count in Frames() too.
  for (int frame = 0; frame < FramesIn(kLongestLoad) && world.IsLoadPending(); ++frame) RunFrames(1);
}

void Player::SetAdverts(frame::AdAnswer answer) {
  _adverts = answer;
  if (_app) _app->ProjectScope()->Get<frame::AdMediator>().SetAnswer(answer);
}

void Player::Shutdown() {
  if (!_app) return;
  // A relaunch goes on from the date the game had reached.
  _options.Calendar = Calendar();
  // Held fingers are forgotten without an Ended touch, so after a relaunch the same numbers can go
  // down again.
  _fingers.clear();
  Labels.clear();
  // The last samples must be taken while the application still exists; TakeMix does nothing once
  // it is gone.
  TakeMix();
  _app.reset();
}

app::Application& Player::App() {
  Boot();
  return *_app;
}

void Player::RunFrames(int frames, bool draw) {
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < frames; ++i) {
    const Clock::time_point start = Clock::now();
    const double startOnCore = ThreadMilliseconds();
    App().Frame(app::Application::kFrameSeconds, draw);
    const auto rounded = [](double value) { return std::round(value * 1000) / 1000; };
    _lastFrame = {{"ms", rounded(std::chrono::duration<double, std::milli>(Clock::now() - start).count())},
                  {"cpuMs", rounded(ThreadMilliseconds() - startOnCore)},
                  {"physicsMs", rounded(engine::SystemOf<engine::PhysicsWorld>().LastFrameStepSeconds() * 1000)}};
    TakeMix();
    ++_frames;
  }
}

void Player::KeepMix() {
  _keepMix = true;
  _options.Audio = engine::AudioBackend::Loopback;
  // The option above covers later boots; a game already running has to be switched here.
  if (_app) engine::SystemOf<engine::AudioSystem>().UseBackend(engine::AudioBackend::Loopback);
}

void Player::TakeMix() {
  if (!_keepMix || !_app) return;
  const std::vector<float> mixed = engine::SystemOf<engine::AudioSystem>().TakeMix();
  _mix.insert(_mix.end(), mixed.begin(), mixed.end());
}

bool Player::Run(double seconds, bool draw, const std::function<bool()>& until) {
  const int frames = FramesIn(seconds);
  for (int i = 0; i < frames; ++i) {
    // Tested before each frame and once more after the last, so a condition that already holds
    // costs no frames and one met by the final frame still counts. Without `until` the result is
    // false.
    if (until && until()) return true;
    RunFrames(1, draw);
  }
  return until && until();
}

void Player::SetPreference(const std::string& key, const engine::PreferenceValue& value) {
  if (_app) {
    engine::Prefs().Set(key, value);
    return;
  }
  // Opened at the first early preference and kept for later ones, until Boot releases it ahead of
  // creating the application.
  if (!_earlyPrefs) {
    _earlyPrefs = std::make_unique<engine::Preferences>();
    _earlyPrefs->Open(engine::DataFolder(_options.DataFolder), Calendar());
  }
  _earlyPrefs->Set(key, value);
}

void Player::SetCalendar(std::chrono::system_clock::time_point date) {
  if (_app) {
    engine::Time().SetCalendar(date);
  } else {
    _options.Calendar = date;
  }
}

std::chrono::system_clock::time_point Player::Calendar() const {
  if (_app) return engine::World::Current().Time().Calendar();
  return _options.Calendar.value_or(std::chrono::system_clock::now());
}

// Refuses a finger already down before sending anything. The frame run afterwards keeps this
// touch's start apart from its next move or end.
void Player::Down(int finger, engine::Vec2 at) {
  if (_fingers.contains(finger)) throw ScriptError(fmt::format("finger {} is already down", finger));
  App().Events().Touch(kFirstTouchId + finger, engine::TouchPhase::Began, at);
  _fingers[finger] = at;
  RunFrames(1);
}

void Player::Move(int finger, engine::Vec2 to, double seconds) {
  const auto found = _fingers.find(finger);
  if (found == _fingers.end()) throw ScriptError(fmt::format("finger {} is not down", finger));
  const engine::Vec2 from = found->second;
  const int frames = std::max(1, FramesIn(seconds));
  for (int i = 1; i <= frames; ++i) {
    // Each point is worked out from the start rather than from the last step, so rounding does not
    // build up: from 10 to 40 in 3 frames gives 20, 30, 40. Zero seconds still takes one frame.
    found->second = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
    App().Events().Touch(kFirstTouchId + finger, engine::TouchPhase::Moved, found->second);
    RunFrames(1);
  }
}

void Player::MoveTogether(const std::map<int, engine::Vec2>& to, double seconds) {
  std::map<int, engine::Vec2> from;
  // Every finger is checked before the first touch goes out, so a bad number throws with none of
  // them moved.
  for (const auto& [finger, point] : to) {
    const auto found = _fingers.find(finger);
    if (found == _fingers.end()) throw ScriptError(fmt::format("finger {} is not down", finger));
    from[finger] = found->second;
  }
  const int frames = std::max(1, FramesIn(seconds));
  for (int i = 1; i <= frames; ++i) {
    const float share = static_cast<float>(i) / static_cast<float>(frames);
    for (const auto& [finger, point] : to) {
      _fingers[finger] = from[finger] + (point - from[finger]) * share;
      App().Events().Touch(kFirstTouchId + finger, engine::TouchPhase::Moved, _fingers[finger]);
    }
    // One frame serves all the fingers: two moving for 0.1 s take 3 frames, not 6.
    RunFrames(1);
  }
}

int Player::SpareFinger() const {
  for (int finger = kMostFingers - 1; finger >= 0; --finger) {
    if (!IsDown(finger)) return finger;
  }
  throw ScriptError("every finger is down");
}

void Player::Up(int finger) {
  const auto found = _fingers.find(finger);
  if (found == _fingers.end()) throw ScriptError(fmt::format("finger {} is not down", finger));
  App().Events().Touch(kFirstTouchId + finger, engine::TouchPhase::Ended, found->second);
  // Erased after the Ended touch has used its last point and before the frame runs, so IsDown is
  // already false during that frame.
  _fingers.erase(found);
  RunFrames(1);
}

}  // namespace playtest
