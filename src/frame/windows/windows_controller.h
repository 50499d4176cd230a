#pragma once

// The stack of open windows of one scope: which are visible, which has the focus, and what the windows below get
// back when the top one closes. Nobody calls it: it answers the window messages of its own UiScope.

#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "frame/windows/ui_state.h"

namespace frame {

struct MessageOpenWindow;
struct MessageCloseWindow;

// The name of the window most recently opened or restored in a scope.
class WindowState final : public engine::Object {
 public:
  std::string CurrentWindowName;
};

class IWindowsController : public Interface {
 public:
  // Bottom first.
  virtual const std::vector<Ref<IWindow>>& Windows() const = 0;
  // Backs out of every window.
  virtual void Reset() = 0;
};

class WindowsController final : public engine::Service, public IWindowsController {
 public:
  // The canvas, if any, is destroyed with the controller.
  WindowsController(UiScope scope, Ref<SceneObject> canvas, WindowState& windowState)
      : _scope(scope), _canvas(canvas), _windowState(windowState) {}

  void Inject(engine::Scope& scope) override { _container = &scope; }
  void Initialize() override;
  void Dispose() override;

  const std::vector<Ref<IWindow>>& Windows() const override { return _windowsStack; }
  void Reset() override;
  UiScope Scope() const { return _scope; }

 private:
  void OnOpen(const MessageOpenWindow& message);
  void OnClose(const MessageCloseWindow& message);
  void OnBack();
  void OnOpenRootWindow();

  void Open(IWindow& window);
  void CloseWindow();
  void OpenPreviousWindows();
  void ActiveAndFocus(IWindow& window, bool isPopUp);

  // From the top down to the first full window, or every window when all are pop-ups.
  std::vector<Ref<IWindow>> GetPreviouslyOpenedWindows() const;
  // The leading pop-ups of `below`, topmost first: the first always, each further one only when it stays visible.
  static std::vector<Ref<IWindow>> GetPopupsOpened(const std::vector<Ref<IWindow>>& below);
  Ref<IWindow> GetFirstWindow() const;

  UiScope _scope;
  Ref<SceneObject> _canvas;
  WindowState& _windowState;
  Ref<engine::Scope> _container;
  std::vector<Ref<IWindow>> _windows;
  std::vector<Ref<IWindow>> _windowsStack;
  // The last full window made active.
  Ref<IWindow> _window;
};

}  // namespace frame
