#include "engine/platform/window.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"

namespace engine {
namespace {

[[noreturn]] void Refuse(std::string_view what) { throw PlatformError(fmt::format("{}: {}", what, SDL_GetError())); }

Key Offset(Key first, int by) { return static_cast<Key>(static_cast<int>(first) + by); }

// Letters and digits by their place on the keyboard, named as on a US one, so the thumbs find W A S D under the same
// fingers on any layout; what they type still arrives as text. The rest by what they mean.
Key KeyOf(const SDL_Keysym& key) {
  const SDL_Scancode place = key.scancode;
  if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z) return Offset(Key::A, place - SDL_SCANCODE_A);
  // The digits' row runs 1 to 9, then 0.
  if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9) return Offset(Key::Digit1, place - SDL_SCANCODE_1);
  if (place == SDL_SCANCODE_0) return Key::Digit0;
  switch (key.sym) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_F1:
      return Key::F1;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    default:
      return Key::Other;
  }
}

int ButtonOf(uint8_t button) { return button == SDL_BUTTON_LEFT ? 0 : button == SDL_BUTTON_RIGHT ? 1 : 2; }

}  // namespace

Window::Window(const WindowOptions& options) : _offscreen(options.Offscreen) {
  if (_offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touch screens report touches once, not again as a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  constexpr std::string_view kNoDisplay = "There is no display to open the game's window on (run it on a desktop)";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Refuse(kNoDisplay);
  // Without a display SDL falls back to drawing into memory, which only the script tool wants.
  if (!_offscreen && std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw PlatformError(std::string(kNoDisplay));
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  int width = options.Width, height = options.Height;
  if (options.Fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made at the display's size, so that the window fills it also where nothing carries out the request to fill
    // the screen (an X server without a window manager), and the size the game lays out for is the size it got.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
      width = desktop.w;
      height = desktop.h;
    }
  }
  _window =
      SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!_window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Refuse("The system refused to open the game's window");
  }
  _context = SDL_GL_CreateContext(_window);
  if (!_context) {
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Refuse("This machine has no OpenGL ES 3.0, which the game needs to draw");
  }
  // Frames are paced by the game's own clock, so a slow display does not slow the simulation.
  SDL_GL_SetSwapInterval(_offscreen ? 0 : 1);
  SDL_StopTextInput();
}

Window::~Window() {
  SDL_GL_DeleteContext(_context);
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::Width() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(_window, &width, &height);
  return width;
}

int Window::Height() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(_window, &width, &height);
  return height;
}

float Window::PixelScale() const {
  int units = 0, height = 0;
  SDL_GetWindowSize(_window, &units, &height);
  return units > 0 ? static_cast<float>(Width()) / static_cast<float>(units) : 1.0f;
}

Vec2 Window::ToPixels(float x, float y) const {
  const float scale = PixelScale();
  return {x * scale, static_cast<float>(Height()) - y * scale};
}

void Window::PollEvents(WindowEvents& events) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        events.QuitRequested();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        events.MouseButton(ButtonOf(event.button.button), event.type == SDL_MOUSEBUTTONDOWN,
                           ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        events.MouseMoved(ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
      case SDL_MOUSEWHEEL:
        events.Wheel(event.wheel.preciseY);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Touch positions come as fractions of the window, from the top left.
        const Vec2 position{event.tfinger.x * static_cast<float>(Width()),
                            (1 - event.tfinger.y) * static_cast<float>(Height())};
        const TouchPhase phase = event.type == SDL_FINGERDOWN     ? TouchPhase::Began
                                 : event.type == SDL_FINGERMOTION ? TouchPhase::Moved
                                                                  : TouchPhase::Ended;
        events.Touch(static_cast<int64_t>(event.tfinger.fingerId), phase, position);
        break;
      }
      case SDL_TEXTINPUT:
        events.TextTyped(event.text.text);
        break;
      case SDL_TEXTEDITING:
        events.TextComposing(event.edit.text, event.edit.start);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        events.KeyPressed(KeyOf(event.key.keysym), event.type == SDL_KEYDOWN);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.FocusChanged(true);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.FocusChanged(false);
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) events.Resized(Width(), Height());
        break;
      default:
        break;
    }
  }
}

void Window::Present() { SDL_GL_SwapWindow(_window); }

void Window::StartTextInput(Vec2 fieldCorner, Vec2 fieldSize) {
  const float scale = PixelScale();
  SDL_Rect field{static_cast<int>(fieldCorner.x / scale),
                 static_cast<int>((static_cast<float>(Height()) - fieldCorner.y - fieldSize.y) / scale),
                 static_cast<int>(fieldSize.x / scale), static_cast<int>(fieldSize.y / scale)};
  SDL_SetTextInputRect(&field);
  SDL_StartTextInput();
}

void Window::StopTextInput() { SDL_StopTextInput(); }

std::string Window::Clipboard() const {
  char* text = SDL_GetClipboardText();
  std::string copy = text ? text : "";
  SDL_free(text);
  return copy;
}

void Window::SetClipboard(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) LogWarning("the clipboard refused the text: {}", SDL_GetError());
}

bool Window::OpenLink(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  LogWarning("could not open the link: {}", SDL_GetError());
  return false;
}

}  // namespace engine
