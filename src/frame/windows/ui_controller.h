#pragma once

// A UI controller drives one view. It keeps a stack of the states its window pushed, so that a covered window can be
// restored by popping; the hooks OnShow, OnHide and OnHasFocus are where game controllers react.

#include <optional>
#include <vector>

#include "engine/container/scope.h"
#include "frame/windows/ui_state.h"
#include "frame/windows/ui_view.h"

namespace frame {

class UiControllerBase : public engine::Service, public IUiController {
 public:
  bool IsActive() const override { return _isActive; }
  bool InFocus() const override { return _inFocus; }
  void SetState(const UiControllerState& state) override;
  void ProcessStateOrder() override;
  // Shows or hides the view and tells of a change of focus; a state equal to the current flags calls nothing.
  void ProcessState() override;
  // Pops the state being left and makes the one below current, or the default state when none is left.
  void Back() override;

  size_t StackDepth() const { return _states.size(); }

 protected:
  virtual void OnShow() {}
  virtual void OnHide() {}
  virtual void OnHasFocus(bool /*inFocus*/) {}

  void Show();
  void Hide();
  void SetOrder(int index);
  virtual UiView& BaseView() const = 0;

 private:
  std::vector<UiControllerState> _states;
  UiControllerState _defaultState{};
  std::optional<UiControllerState> _currentState;
  bool _isActive = false;
  bool _inFocus = false;
};

// T is the view class. View holds the scope's one view of that class before any state is pushed; a controller takes
// its own services through its constructor.
template <class T>
class UiController : public UiControllerBase {
 public:
  void Inject(engine::Scope& scope) final { View = &scope.Get<T>(); }

  Ref<T> View;

 protected:
  UiView& BaseView() const final { return *View; }
};

}  // namespace frame
