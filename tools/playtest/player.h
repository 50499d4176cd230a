#pragma once

// Runs the game for a script: boots and relaunches it, steps its frames on a simulated clock, moves its fingers and
// watches its log.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "engine/platform/preferences.h"
#include "frame/adverts/ad_mediator.h"
#include "state.h"
#include "world/messages/bus_messages.h"

namespace playtest {

// Milliseconds this thread has run on a core: unlike the wall clock, it does not count the time that other
// processes of a loaded machine held the core, so the cost of a frame on one core reads the same under load.
double ThreadMilliseconds();

// The loaded scene's scope; empty before the first scene is in place.
engine::Ref<engine::Scope> SceneScope();

class Player {
 public:
  // A script's fingers are numbered 0 to 9.
  static constexpr int kMostFingers = 10;

  explicit Player(app::LaunchOptions options);
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;
  // Shuts the game down normally.
  ~Player();

  bool IsBooted() const { return _app != nullptr; }
  // Throws Failure when the game cannot start.
  void Boot();
  void Shutdown();
  // Boots first if need be.
  app::Application& App();
  const app::LaunchOptions& Options() const { return _options; }

  // Runs frames of 1/30 s for that long, each drawn when asked; with `until`, stops early once it holds and says
  // whether it did.
  bool Run(double seconds, bool draw = false, const std::function<bool()>& until = {});
  void RunFrames(int frames, bool draw = false);

  // Before boot they go to the files and options that the game starts from.
  void SetPreference(const std::string& key, const engine::PreferenceValue& value);
  void SetCalendar(std::chrono::system_clock::time_point date);
  // How the advert network's stand-in answers, from now on and after every relaunch.
  // Every item unlocked and every hint seen from boot on; a game already running starts its scene again.
  void MakeVeteran();
  void SetAdverts(frame::AdAnswer answer);
  std::chrono::system_clock::time_point Calendar() const;

  // Fingers, by the script's numbers, in pixels from the bottom left.
  void Down(int finger, engine::Vec2 at);
  void Move(int finger, engine::Vec2 to, double seconds);
  void Up(int finger);
  // Several fingers at once, each in a straight line to its point, one merged move a frame.
  void MoveTogether(const std::map<int, engine::Vec2>& to, double seconds);
  bool IsDown(int finger) const { return _fingers.contains(finger); }
  // The tool's own finger for a tap: the highest number that is not down (9, unless the stick holds it).
  int SpareFinger() const;
  // Frames run since the first boot, whether a script or the tool itself ran them.
  int64_t Frames() const { return _frames; }

  void Allow(std::string text) { _allowed.push_back(std::move(text)); }
  int ErrorCount() const { return _errorCount; }
  // The first logged error that no `allow` covered, once.
  std::optional<std::string> TakeUnexpectedError();

  // The entities a script has named, by name; a relaunch forgets them with the game.
  std::map<std::string, engine::Ref<world::IRepositoryEntity>, std::less<>> Labels;

  // From now on, what the mixer plays is kept across relaunches, for a script's run to be listened to afterwards.
  void KeepMix();
  // Stereo samples, interleaved, of everything heard since KeepMix.
  const std::vector<float>& Mix() const { return _mix; }

  const Json& Timing() const { return _timing; }
  void SetTiming(Json timing) { _timing = std::move(timing); }
  // The last frame run outside `measure` (the frame a spawn or a removal runs, say), in ms: `ms`, all of it, `cpuMs`,
  // the same on the core, and `physicsMs`, inside Bullet's own step.
  const Json& LastFrame() const { return _lastFrame; }

 private:
  void HeardError(const std::string& text);
  void TakeMix();
  void StartAsVeteran();

  app::LaunchOptions _options;
  std::unique_ptr<app::Application> _app;
  std::unique_ptr<engine::Preferences> _earlyPrefs;
  bool _veteran = false;
  std::map<int, engine::Vec2> _fingers;
  // Scripts get their adverts at once unless they ask otherwise; the game itself shows the card.
  frame::AdAnswer _adverts = frame::AdAnswer::Instant;
  std::vector<std::string> _allowed;
  std::vector<std::string> _unexpected;
  int _errorCount = 0;
  int64_t _frames = 0;
  Json _timing = Json::object();
  Json _lastFrame = Json::object();
  bool _keepMix = false;
  std::vector<float> _mix;
};

}  // namespace playtest
