/*
 * Runs the radial menu. One presenter is made for each button at start; ShowAt pairs presenter i
 * with action i, and Hide releases them all. A presenter keeps two lifetimes: one for its button's
 * own signals, which lasts until it is disposed, and one for the signals of the action it shows
 * now, which ends with each Hide. A press on a character action goes through the controller first,
 * so that the other character actions that are on get switched off before it runs.
 */
#include "sandbox/selection/select_controller.h"

#include "engine/content/fields.h"
#include "engine/core/log.h"
#include "engine/input/pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layouts.h"
#include "engine/ui/pointer_signals.h"
#include "engine/ui/rect_box.h"
#include "sandbox/inventory/widgets.h"

namespace sandbox {

REGISTER_TYPE(SelectMenuView);

void SelectMenuView::Describe(Fields& fields) {
  REQUIRED_FIELD(RectTransform);
  REQUIRED_FIELD(Buttons);
  fields.Check(Buttons.size() == world::kMenuButtons,
               "the select menu has one button for each action an object may list");
}

// The disc's tint is read here, before any action has coloured it, and serves later as the resting
// colour of actions that bring none of their own.
SelectButtonPresenter::SelectButtonPresenter(ButtonWidget& widget, SelectController& controller)
    : _widget(&widget), _selectController(controller), _plain(widget.BG->Tint()) {
  widget.Button->Clicked().Subscribe(_disposable, [this] { OnPressed(); });
  PointerSignals& pointer = PointerSignals::Of(widget.Button->Self());
  pointer.Pressed().Subscribe(_disposable, [this] {
    // The pressed disc takes the active colour even for actions whose ChangeColor is off; the
    // release below returns it to the colour of the action's state.
    if (_selectableAction && _widget) _widget->BG->SetTint(_selectableAction->SelectableData->ActiveColor);
  });
  pointer.Released().Subscribe(_disposable, [this] {
    if (_selectableAction && _widget) _widget->BG->SetTint(StateColor());
  });
}

void SelectButtonPresenter::Connect(world::SelectableAction& action) {
  // Comes before the drawing and the subscriptions, so a state that the action corrects in OnShow
  // is already right when the button is first drawn.
  action.OnShow();
  _isActive = true;
  _selectableAction = &action;
  const world::SelectableData& data = *action.SelectableData;
  _inactive = data.ChangeNormalColor ? data.NormalColor : _plain;
  _widget->Self().SetActive(true);
  UpdateUI();
  // Drops the signals of an action connected earlier, or the button would follow both.
  _runtimeDisposable.EndActivities();
  action.IsActive().Subscribe(_runtimeDisposable, [this] { OnStateChange(); });
  action.Retold().Subscribe(_runtimeDisposable, [this] { OnStateChange(); });
}

void SelectButtonPresenter::OnStateChange() {
  if (!_selectableAction) return;
  // An action that becomes disabled while the menu is open loses its button at once; the other
  // buttons stay.
  if (_selectableAction->IsEnabled) {
    UpdateUI();
  } else {
    Hide();
  }
}

Color SelectButtonPresenter::StateColor() const {
  const world::SelectableData& data = *_selectableAction->SelectableData;
  return data.ChangeColor && _selectableAction->IsActive().Value() ? data.ActiveColor : _inactive;
}

void SelectButtonPresenter::UpdateUI() {
  if (!_selectableAction || !_widget) return;
  const world::SelectableData& data = *_selectableAction->SelectableData;
  const bool active = _selectableAction->IsActive().Value();
  // An action without an icon for its active state keeps the ordinary one in both states.
  _widget->Ico->SetGlyph(active && !data.OnActiveIco.empty() ? data.OnActiveIco : data.Ico);
  _widget->BG->SetTint(StateColor());
}

void SelectButtonPresenter::Hide() {
  // The action may be empty here: the controller hides every presenter at start and on each close,
  // whether or not it was connected.
  if (_selectableAction) _selectableAction->OnHide();
  _isActive = false;
  _runtimeDisposable.EndActivities();
  _selectableAction = nullptr;
  if (_widget) _widget->Self().SetActive(false);
}

void SelectButtonPresenter::OnPressed() {
  if (!_selectableAction) return;
  // The action may end the menu, or its own owner, so it is held by a handle that notices.
  const Ref<world::SelectableAction> action = _selectableAction;
  if (action.As<world::ICharacterAction>()) _selectController.DisableAllCharactersAction(*this);
  // Checked again because switching off the other actions runs their code, which may have removed
  // this one.
  if (action) action->Do();
}

void SelectController::Start() {
  for (const Ref<ButtonWidget>& button : View->Buttons) {
    _buttonPresenters.push_back(std::make_unique<SelectButtonPresenter>(*button, *this));
  }
  Hide();
}

void SelectController::Dispose() {
  for (const auto& presenter : _buttonPresenters) presenter->Dispose();
}

// Hide an open menu before calling this: entries that are disabled or beyond the end of the list
// are passed over, not cleared, so their buttons would keep the earlier action.
void SelectController::ShowAt(Vec2 position, const world::ActionList& actions) {
  _actions = actions;
  if (actions.size() > _buttonPresenters.size()) {
    // Content keeps to the button count; a longer list shows what fits.
    LogError("{} actions for a menu of {} buttons", actions.size(), _buttonPresenters.size());
  }
  RectBox& box = *View->RectTransform;
  const Ref<SceneObject> parent = box.Self().Parent();
  const Rect area = parent ? PlacedRect(*parent) : Rect{};
  const float scale = parent ? PlacedScale(*parent) : 1;
  box.SetAnchors({0, 0}, {0, 0});
  // Turns window pixels into the parent's own units, measured from its lower left corner. With a
  // scale of 2 and the parent at the origin, pixel 960 becomes 480, and a width of 1920 becomes
  // 960. The small floor avoids dividing by a zero scale.
  box.SetOffset(KeptOnScreen((position - area.Min) / std::max(scale, 1e-6f), area.Size() / std::max(scale, 1e-6f)));
  for (size_t i = 0; i < actions.size() && i < _buttonPresenters.size(); ++i) {
    // The index is kept, so a disabled entry leaves a gap in the ring instead of moving the later
    // ones up.
    if (actions[i] && actions[i]->IsEnabled) _buttonPresenters[i]->Connect(*actions[i]);
  }
}

// Beside an edge of the screen the menu slides inward until its ring of buttons is whole, so that each stays in reach.
Vec2 SelectController::KeptOnScreen(Vec2 at, Vec2 area) const {
  RectBox& box = *View->RectTransform;
  const Ref<RadialLayout> ring = box.Self().Get<RadialLayout>();
  // Without a parent the area is empty, and the position is used unchanged.
  if (!ring || area.x <= 0 || area.y <= 0) return at;
  float reach = ring->Radius();
  if (!View->Buttons.empty() && View->Buttons.front()) {
    if (const Ref<RectBox> button = View->Buttons.front()->Self().Get<RectBox>()) {
      // Half the longer side of the first button stands for all of them: a radius of 100 and a
      // button of 60 by 40 give a reach of 130.
      reach += std::max(button->Size().x, button->Size().y) / 2;
    }
  }
  // With a reach of 130 in a width of 960, an x of 20 moves to 130 and 950 moves to 830. In a
  // width of 200 the limit drops to 100, which centres the menu and keeps the lower bound of the
  // clamp from passing the upper one.
  const Vec2 low(std::min(reach, area.x / 2), std::min(reach, area.y / 2));
  return glm::clamp(at, low, area - low);
}

void SelectController::Hide() {
  for (const auto& presenter : _buttonPresenters) presenter->Hide();
}

void SelectController::DisableAllCharactersAction(const SelectButtonPresenter& pressed) {
  for (const auto& presenter : _buttonPresenters) {
    if (presenter.get() == &pressed || !presenter->IsActive()) continue;
    const Ref<world::SelectableAction> action = presenter->Action();
    // Actions that are off must be skipped, since Do toggles and would turn them on.
    if (!action || !action.As<world::ICharacterAction>() || !action->IsActive().Value()) continue;
    action->Do();
    presenter->UpdateUI();
  }
}

}  // namespace sandbox
