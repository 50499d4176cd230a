/*
 * Fans a window's state, or a step back, out to its controllers and then applies the results
 * together.
 */
#include "frame/windows/window_base.h"

namespace frame {

void WindowBase::Inject(engine::Scope& scope) {
  // AddController looks controllers up in this scope, so it must be set before AddControllers
  // runs.
  _container = &scope;
  AddControllers();
}

void WindowBase::SetState(const UiWindowState& state) {
  for (size_t i = 0; i < _controllers.size(); ++i) {
    _controllers[i]->SetState({state.IsActive, state.InFocus, static_cast<int>(i)});
  }
  ProcessState();
}

void WindowBase::ProcessState() {
  for (const Ref<IUiController>& controller : _controllers) controller->ProcessStateOrder();
  // OnShow hooks run only in this pass, when the active views already have their places.
  for (const Ref<IUiController>& controller : _controllers) controller->ProcessState();
}

void WindowBase::Back() {
  for (const Ref<IUiController>& controller : _controllers) controller->Back();
  ProcessState();
}

}  // namespace frame
