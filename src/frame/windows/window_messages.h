#pragma once

// What services and controllers say to the window controllers, over the one message bus that every scope shares.
// Each controller answers only the open, back and close requests of its own UiScope; an open-root request reaches all.
//
//   OpenWindow<AdvWindow>();          // in the scene's scope
//   BackWindow(UiScope::Project);     // closes the top window of the canvas kept across scenes

#include <optional>
#include <string>
#include <typeindex>

#include "engine/reactive/message_bus.h"
#include "frame/windows/ui_state.h"

namespace frame {

struct MessageOpenWindow {
  MessageOpenWindow(std::type_index type, UiScope scope) : Type(type), Scope(scope) {}
  MessageOpenWindow(std::string name, UiScope scope) : Name(std::move(name)), Scope(scope) {}

  std::optional<std::type_index> Type;
  std::string Name;
  UiScope Scope = UiScope::Local;
};

struct MessageBackWindow {
  UiScope Scope = UiScope::Local;
};

// Closes the top window when it is of that type (or is that window); the windows below keep the states they had.
// Always for the scene's scope.
struct MessageCloseWindow {
  explicit MessageCloseWindow(std::type_index type) : Type(type) {}
  explicit MessageCloseWindow(Ref<IWindow> window) : Window(window) {}

  std::optional<std::type_index> Type;
  Ref<IWindow> Window;
  UiScope Scope = UiScope::Local;
};

// Backs out of every scope down to its first window.
struct MessageOpenRootWindow {};

// Told after a window opens, and after one is opened or restored: for anyone who listens.
struct MessageShowWindow {
  Ref<IWindow> Window;
};
struct MessageActiveWindow {
  Ref<IWindow> Window;
};
struct MessageFocusWindow {
  Ref<IWindow> Window;
};

// Lets a bus subscriber hear only the messages of one scope.
template <class T>
struct UiMessageFilter {
  UiScope Scope;
  bool operator()(const T& message) const { return message.Scope == Scope; }
};

template <class TWindow>
void OpenWindow(UiScope scope = UiScope::Local) {
  engine::Bus().Publish(MessageOpenWindow(typeid(TWindow), scope));
}

inline void BackWindow(UiScope scope = UiScope::Local) { engine::Bus().Publish(MessageBackWindow{scope}); }

template <class TWindow>
void CloseWindow() {
  engine::Bus().Publish(MessageCloseWindow(typeid(TWindow)));
}

}  // namespace frame
