#pragma once

// The radial menu of a selected object: button i serves entry i of the object's action list, shows the action's icon
// and colour, and follows its state while the menu is open.

#include <memory>
#include <vector>

#include "frame/windows/ui_controller.h"
#include "world/selection/selectable.h"

namespace engine {
class RectBox;
}

namespace sandbox {

using namespace engine;
class ButtonWidget;
class SelectController;

class SelectMenuView final : public frame::UiView {
 public:
  void Describe(Fields& fields) override;

  Ref<engine::RectBox> RectTransform;
  // As many as the most actions an object may list.
  std::vector<Ref<ButtonWidget>> Buttons;
};

// Binds one button to one action while the menu is open.
class SelectButtonPresenter {
 public:
  SelectButtonPresenter(ButtonWidget& widget, SelectController& controller);
  ~SelectButtonPresenter() { Dispose(); }

  void Connect(world::SelectableAction& action);
  void Hide();
  void UpdateUI();
  void Dispose() { _disposable.EndActivities(); }

  Ref<world::SelectableAction> Action() const { return _selectableAction; }
  Ref<ButtonWidget> Widget() const { return _widget; }
  bool IsActive() const { return _isActive; }

 private:
  void OnPressed();
  void OnStateChange();
  Color StateColor() const;

  Ref<ButtonWidget> _widget;
  SelectController& _selectController;
  Ref<world::SelectableAction> _selectableAction;
  // The disc's colour from the menu's content, and the one it rests at for the shown action.
  Color _plain;
  Color _inactive;
  bool _isActive = false;
  Lifetime _disposable;
  Lifetime _runtimeDisposable;
};

class SelectController final : public frame::UiController<SelectMenuView> {
 public:
  void Start() override;
  void Dispose() override;

  // `position` in window pixels from the bottom left. Disabled actions leave their buttons hidden.
  void ShowAt(Vec2 position, const world::ActionList& actions);
  void Hide();
  // Presses every other shown character action that is on, which turns it off.
  void DisableAllCharactersAction(const SelectButtonPresenter& pressed);

  const std::vector<std::unique_ptr<SelectButtonPresenter>>& ButtonPresenters() const { return _buttonPresenters; }

 private:
  Vec2 KeptOnScreen(Vec2 at, Vec2 area) const;

  std::vector<std::unique_ptr<SelectButtonPresenter>> _buttonPresenters;
  world::ActionList _actions;
};

}  // namespace sandbox
