#pragma once

// The one window and its drawing surface. SDL stays behind this file's .cpp, like every library behind its folder.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "engine/platform/key.h"

struct SDL_Window;

namespace engine {

// No display, no OpenGL ES 3, or a window the system refused. The text says which, for the player to read.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  std::string Title = "Tumbleyard";
  // In screen units; the drawable may have more pixels on a high-DPI display.
  int Width = 1280;
  int Height = 720;
  bool Fullscreen = false;
  // Draws into memory with no display at all, for the script tool and tests.
  bool Offscreen = false;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// What the window hears from the system, in the order it happened. Positions are drawable pixels from the bottom
// left; a touch's id is the system's and says nothing of order.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  // Button 0 is the left one, 1 the right one and 2 the middle one.
  virtual void MouseButton(int /*button*/, bool /*down*/, Vec2 /*position*/) {}
  virtual void MouseMoved(Vec2 /*position*/) {}
  // Positive away from the player.
  virtual void Wheel(float /*steps*/) {}
  virtual void Touch(int64_t /*id*/, TouchPhase /*phase*/, Vec2 /*position*/) {}
  virtual void TextTyped(std::string_view /*utf8*/) {}
  // Text that an input method is still composing, and where its cursor stands in bytes.
  virtual void TextComposing(std::string_view /*utf8*/, int /*cursor*/) {}
  virtual void KeyPressed(Key /*key*/, bool /*down*/) {}
  virtual void FocusChanged(bool /*focused*/) {}
  // The drawable's new size in pixels.
  virtual void Resized(int /*width*/, int /*height*/) {}
  virtual void QuitRequested() {}
};

// Opens the window with a current OpenGL ES 3 context, and closes both when destroyed. One at a time.
class Window {
 public:
  // Throws PlatformError.
  explicit Window(const WindowOptions& options);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // In pixels.
  int Width() const;
  int Height() const;
  // Drawable pixels per screen unit: 2 on a typical high-DPI display.
  float PixelScale() const;

  // Hands every waiting event to `events`.
  void PollEvents(WindowEvents& events);
  // Shows what has been drawn since the last call.
  void Present();

  // The on-screen keyboard or input method, with the place of the field being typed into (pixels, bottom left).
  void StartTextInput(Vec2 fieldCorner, Vec2 fieldSize);
  void StopTextInput();

  // Plain UTF-8 text; empty when the clipboard holds none.
  std::string Clipboard() const;
  void SetClipboard(const std::string& text);
  // Hands a web link to the system's browser; never through a shell. False when that failed.
  bool OpenLink(const std::string& url);

 private:
  Vec2 ToPixels(float x, float y) const;

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _offscreen = false;
};

}  // namespace engine
