/*
 * Turns stacked window states into show, hide, order and focus calls on one view; SetState and
 * Back change only what is stored, and nothing reaches the view until ProcessStateOrder and
 * ProcessState run.
 */
#include "frame/windows/ui_controller.h"

namespace frame {

void UiControllerBase::SetState(const UiControllerState& state) {
  _currentState = state;
  _states.push_back(state);
}

void UiControllerBase::ProcessStateOrder() {
  if (_currentState && _currentState->IsActive) SetOrder(_currentState->Order);
}

void UiControllerBase::ProcessState() {
  const UiControllerState state = _currentState.value_or(_defaultState);
  if (_isActive != state.IsActive) {
    _isActive = state.IsActive;
    if (_isActive) {
      Show();
    } else {
      Hide();
    }
  }
  if (_inFocus != state.InFocus) {
    _inFocus = state.InFocus;
    OnHasFocus(_inFocus);
  }
}

void UiControllerBase::Back() {
  if (!_states.empty()) _states.pop_back();
  if (!_states.empty()) {
    // SetState pushes again, so the entry is popped first: with A and B stacked, Back drops B,
    // pops A and pushes A, leaving a depth of 1.
    const UiControllerState previous = _states.back();
    _states.pop_back();
    SetState(previous);
  } else {
    _currentState = _defaultState;
  }
}

void UiControllerBase::Show() {
  BaseView().Show();
  OnShow();
}

void UiControllerBase::Hide() {
  BaseView().Hide();
  OnHide();
}

void UiControllerBase::SetOrder(int index) { BaseView().SetOrder(index); }

}  // namespace frame
