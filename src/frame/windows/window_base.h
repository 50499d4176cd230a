#pragma once

// A window is a named list of UI controllers. It never shows itself: its scope's window controller pushes states
// onto it, and it hands each controller the same state with the controller's drawing order.
//
//   class PauseWindow final : public WindowBase, public IPopUp {
//    public:
//     std::string Name() const override { return "PauseWindow"; }
//     void AddControllers() override { AddController<PauseMenuController>(); AddController<DimmerController>(); }
//   };

#include <span>
#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "frame/windows/ui_state.h"

namespace frame {

class WindowBase : public engine::Object, public IWindow {
 public:
  // Controllers first, in list order: the first is drawn on top.
  void SetState(const UiWindowState& state) override;
  void Back() override;

  std::span<const Ref<IUiController>> Controllers() const { return _controllers; }

  // Called once, right after the window is made, with the scope it lives in.
  void Inject(engine::Scope& scope) final;

 protected:
  // A sequence of AddController calls, in drawing order.
  virtual void AddControllers() = 0;
  // Throws when the scope has no T.
  template <class T>
  void AddController() {
    _controllers.push_back(&_container->Get<T>());
  }
  void AddController(Ref<IUiController> controller) { _controllers.push_back(std::move(controller)); }
  engine::Scope& Container() const { return *_container; }
  // Whether the scope has a T, for controllers that some scenes leave out.
  template <class T>
  bool Has() const {
    return static_cast<bool>(_container->Find<T>());
  }
  // Applies every order first, then shows and hides: for windows that choose their own orders in SetState.
  void ProcessState();

 private:
  std::vector<Ref<IUiController>> _controllers;
  Ref<engine::Scope> _container;
};

}  // namespace frame
