#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/platform/window.h"

namespace engine {
class Scope;
class SceneObject;
class World;
}  // namespace engine

namespace app {

struct LaunchOptions {
  engine::WindowOptions Window;
  // Where saves and preferences live.
  std::filesystem::path DataFolder;
  // Laid over the shipped content, later ones on top.
  std::vector<std::filesystem::path> ExtraContent;
  uint64_t Seed = 1;
  // Where the game's sound goes: the sound card, unless a tool wants it in memory or nowhere.
  engine::AudioBackend Audio = engine::AudioBackend::Device;
  // The calendar's date at boot; the system's when empty.
  std::optional<std::chrono::system_clock::time_point> Calendar;
};

// The game from boot to shut-down: the window, the world on the shipped content, and the frame loop. The game's
// binary runs it on the wall clock; the script tool steps it frame by frame.
class Application final : engine::WindowEvents {
 public:
  // Throws engine::PlatformError or engine::ContentError, with a message for the player.
  explicit Application(LaunchOptions options);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application() override;

  static constexpr float kFrameSeconds = 1.0f / 30;

  // Runs frames at 30 a second until the player closes the window. Gives the exit code.
  int Run();
  // One frame that lasted `seconds` of real time. Drawing is skipped unless asked for.
  void Frame(float seconds, bool draw);
  // Draws the world as it stands into the back buffer, which the window's Present shows.
  void Draw();
  bool WantsToQuit() const { return _wantsToQuit; }

  engine::Window& Window() { return *_window; }
  engine::World& World() { return *_world; }
  // The scope of the whole run, from the first frame on; empty before, or when the startup names no project.
  engine::Ref<engine::Scope> ProjectScope() const;
  const LaunchOptions& Options() const { return _options; }
  // Where the system's events arrive; the script tool hands its own fingers and keys in here.
  engine::WindowEvents& Events() { return *this; }

 private:
  // The window's events go to the input system, which the script tool reaches through Events().
  void MouseButton(int button, bool down, engine::Vec2 position) override;
  void MouseMoved(engine::Vec2 position) override;
  void Wheel(float steps) override;
  void Touch(int64_t id, engine::TouchPhase phase, engine::Vec2 position) override;
  void TextTyped(std::string_view utf8) override;
  void TextComposing(std::string_view utf8, int cursor) override;
  void KeyPressed(engine::Key key, bool down) override;
  void FocusChanged(bool focused) override;
  void Resized(int width, int height) override;
  void QuitRequested() override { _wantsToQuit = true; }

  LaunchOptions _options;
  std::unique_ptr<engine::Window> _window;
  std::unique_ptr<engine::World> _world;
  engine::Ref<engine::SceneObject> _project;
  bool _wantsToQuit = false;
};

}  // namespace app
