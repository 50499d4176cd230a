#pragma once

// What a UI installer calls: each view with its controller, each window, and the scope's window controller.
//
//   RegisterUiView<CheatPanelController, CheatPanelView>(builder, Template("ui/cheat_panel"), canvas);
//   RegisterWindow<CheatWindow>(builder);
//   RegisterWindowsController(builder, UiScope::Project, canvas);

#include "engine/container/scope_builder.h"
#include "engine/content/template.h"
#include "frame/windows/ui_controller.h"
#include "frame/windows/window_messages.h"
#include "frame/windows/windows_controller.h"

namespace frame {

// The view is made at once under `parent`, hidden, and injected once the scope is built; the controller is a service
// of the scope under its class, IUiController and `Interfaces`.
template <class TController, class TView, class... Interfaces>
Ref<TView> RegisterUiView(engine::ScopeBuilder& builder, const engine::Template& view, Ref<SceneObject> parent) {
  builder.Add<TController, IUiController, Interfaces...>();
  const Ref<TView> made = view.Instantiate<TView>({.Parent = parent});
  made->Self().SetActive(false);
  builder.AddInstance(made);
  builder.OnBuilt([made](engine::Scope& scope) {
    if (made) scope.InjectTree(made->Self());
  });
  return made;
}

template <class TWindow>
void RegisterWindow(engine::ScopeBuilder& builder) {
  builder.Add<TWindow, IWindow>();
}

// Opens the window once the scope has started, as a scene's HUD is.
template <class TWindow>
class OpenWindowOnStart final : public engine::Service {
 public:
  void PostStart() override { OpenWindow<TWindow>(); }
};

template <class TWindow>
void RegisterWindow(engine::ScopeBuilder& builder, bool openOnStart) {
  RegisterWindow<TWindow>(builder);
  if (openOnStart) builder.Add<OpenWindowOnStart<TWindow>>();
}

// Register it after the windows.
inline void RegisterWindowsController(engine::ScopeBuilder& builder, UiScope scope, Ref<SceneObject> canvas) {
  builder.Add<WindowState>();
  builder.Add<WindowsController, IWindowsController>(scope, canvas);
}

}  // namespace frame
