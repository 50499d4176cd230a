/*
 * Keeps the stack of open windows in step with the states pushed onto them. Messages lead to Open,
 * which pushes a covered state onto the windows that lose the focus and a focused one onto the new
 * window, or to OnBack, which pops the top and calls Back on the windows it had covered. The two
 * must mirror each other: a state pushed by one and not popped by the other leaves a window with
 * the wrong visibility. _window, the last full window made active, is how OpenPreviousWindows
 * tells what kind of window was closed.
 */
#include "frame/windows/windows_controller.h"

#include <typeinfo>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "frame/windows/window_messages.h"

namespace frame {
namespace {

bool IsPopUp(const IWindow& window) { return dynamic_cast<const IPopUp*>(&window) != nullptr; }
bool IsNoneHidden(const IWindow& window) { return dynamic_cast<const INoneHidden*>(&window) != nullptr; }
// On a reference to a polymorphic object typeid gives the most derived class, so asking for a base
// class of a window does not match it.
std::type_index TypeOf(const IWindow& window) { return typeid(window); }

}  // namespace

void WindowsController::Initialize() {
  // The list is taken once; OnOpen finds only windows that the scope holds by now.
  _windows = _container->All<IWindow>();
  engine::MessageBus& bus = engine::Bus();
  bus.Subscribe<MessageOpenWindow>(*this, UiMessageFilter<MessageOpenWindow>{_scope},
                                   [this](const MessageOpenWindow& message) { OnOpen(message); });
  bus.Subscribe<MessageCloseWindow>(*this, UiMessageFilter<MessageCloseWindow>{_scope},
                                    [this](const MessageCloseWindow& message) { OnClose(message); });
  bus.Subscribe<MessageBackWindow>(*this, UiMessageFilter<MessageBackWindow>{_scope},
                                   [this](const MessageBackWindow&) { OnBack(); });
  bus.Subscribe<MessageOpenRootWindow>(*this, [this] { OnOpenRootWindow(); });
}

void WindowsController::Dispose() {
  if (_canvas) _canvas->Destroy();
}

void WindowsController::OnOpen(const MessageOpenWindow& message) {
  for (const Ref<IWindow>& window : _windows) {
    const bool matches = message.Type ? TypeOf(*window) == *message.Type : window->Name() == message.Name;
    if (matches) return Open(*window);
  }
  engine::LogError("no window {} is registered in the {} window scope; the request to open it is ignored",
                   message.Type ? message.Type->name() : message.Name,
                   _scope == UiScope::Local ? "scene's" : "project's");
}

void WindowsController::Open(IWindow& window) {
  const bool isPopUp = IsPopUp(window);
  if (!_windowsStack.empty()) {
    IWindow& top = *_windowsStack.back();
    if (IsPopUp(top) && isPopUp) {
      // The full window below already lost the focus when the first pop-up opened, so it gets no
      // second state here.
      top.SetState(IsNoneHidden(top) ? UiWindowState::IsActiveNotFocus : UiWindowState::NotActiveNotFocus);
    } else if (IsPopUp(top)) {
      // Say A is full, with pop-ups P1, P2 (INoneHidden) and P3 above it. Then below is P3, P2,
      // P1, A, and the hidden state goes to A, P3 and P2. P1 gets none, as it was hidden when P2
      // opened.
      const std::vector<Ref<IWindow>> below = GetPreviouslyOpenedWindows();
      below.back()->SetState(UiWindowState::NotActiveNotFocus);
      for (const Ref<IWindow>& popUp : GetPopupsOpened(below)) popUp->SetState(UiWindowState::NotActiveNotFocus);
    } else if (_window) {
      _window->SetState(isPopUp || IsNoneHidden(top) ? UiWindowState::IsActiveNotFocus
                                                     : UiWindowState::NotActiveNotFocus);
    }
  }
  _windowsStack.push_back(&window);
  _windowState.CurrentWindowName = window.Name();
  window.SetState(UiWindowState::IsActiveAndFocus);
  engine::Bus().Publish(MessageShowWindow{&window});
  ActiveAndFocus(window, isPopUp);
}

void WindowsController::ActiveAndFocus(IWindow& window, bool isPopUp) {
  if (!isPopUp) _window = &window;
  engine::Bus().Publish(MessageActiveWindow{&window});
  engine::Bus().Publish(MessageFocusWindow{&window});
}

void WindowsController::OnBack() {
  if (_windowsStack.empty()) return;
  CloseWindow();
  OpenPreviousWindows();
}

void WindowsController::CloseWindow() {
  // A copy, because pop_back destroys the stack's own entry.
  const Ref<IWindow> top = _windowsStack.back();
  _windowsStack.pop_back();
  top->Back();
}

void WindowsController::OpenPreviousWindows() {
  if (_windowsStack.empty()) return;
  const std::vector<Ref<IWindow>> below = GetPreviouslyOpenedWindows();
  const std::vector<Ref<IWindow>> popUps = GetPopupsOpened(below);
  Ref<IWindow> restored;
  bool restoredIsPopUp = false;
  // An unchanged _window means that a pop-up closed over another pop-up, so only the new top has a
  // state to undo. After a full window closes, _window still refers to that one and the other
  // branch runs.
  if (!popUps.empty() && GetFirstWindow() == _window) {
    popUps.front()->Back();
    restored = popUps.front();
    restoredIsPopUp = true;
  } else {
    // Reached when a pop-up closed directly over this full window, with popUps empty, or when a
    // full window closed; then the pop-ups it hid come back too, and the topmost counts as the
    // restored one.
    below.back()->Back();
    _window = below.back();
    restored = below.back();
    if (!popUps.empty()) {
      for (const Ref<IWindow>& popUp : popUps) popUp->Back();
      restored = popUps.front();
      restoredIsPopUp = true;
    }
  }
  _windowState.CurrentWindowName = restored->Name();
  ActiveAndFocus(*restored, restoredIsPopUp);
}

void WindowsController::OnOpenRootWindow() {
  while (_windowsStack.size() > 1) OnBack();
}

// OnBack removes one window each time, so the loop ends. Windows uncovered on the way are restored
// and announced before they close in turn.
void WindowsController::Reset() {
  while (!_windowsStack.empty()) OnBack();
  _window = nullptr;
}

void WindowsController::OnClose(const MessageCloseWindow& message) {
  if (_windowsStack.empty()) return;
  const Ref<IWindow>& top = _windowsStack.back();
  const bool matches = message.Type ? TypeOf(*top) == *message.Type : top == message.Window;
  if (matches) CloseWindow();
}

std::vector<Ref<IWindow>> WindowsController::GetPreviouslyOpenedWindows() const {
  std::vector<Ref<IWindow>> below;
  for (auto window = _windowsStack.rbegin(); window != _windowsStack.rend(); ++window) {
    below.push_back(*window);
    if (!IsPopUp(**window)) break;
  }
  return below;
}

std::vector<Ref<IWindow>> WindowsController::GetPopupsOpened(const std::vector<Ref<IWindow>>& below) {
  std::vector<Ref<IWindow>> popUps;
  for (const Ref<IWindow>& window : below) {
    if (!IsPopUp(*window)) break;
    if (popUps.empty() || IsNoneHidden(*window)) popUps.push_back(window);
  }
  return popUps;
}

Ref<IWindow> WindowsController::GetFirstWindow() const {
  for (auto window = _windowsStack.rbegin(); window != _windowsStack.rend(); ++window) {
    if (!IsPopUp(**window)) return *window;
  }
  return {};
}

}  // namespace frame
