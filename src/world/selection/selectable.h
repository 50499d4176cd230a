#pragma once

// What a double tap can select, and the entries of the action menu it opens. An action is content: the owner's
// template lists its actions in menu order, each with its own fields and the icons of its button.
//
//   "Selectable": {"_actions": [{"type": "RotateAction", "Transform": "."}, {"type": "DeleteAction", "Go": "."}]}
//
// Owners call Enable on their actions when they are enabled and Dispose when they are disabled; the menu shows an
// action only after its Enable.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/math/math.h"
#include "engine/reactive/signal.h"
#include "engine/scene/component.h"

namespace world {

using engine::Ref;
using engine::SceneObject;

// The icon and colours of one action's menu button. Icons are names of the icon font.
class SelectableData final : public engine::DataAsset {
 public:
  void Describe(engine::Fields& fields) override;

  std::string Ico;
  // While the action is active; empty keeps Ico.
  std::string OnActiveIco;
  bool ChangeColor = false;
  // While the action is active (with ChangeColor), and while a finger is down on the button.
  engine::Color ActiveColor{1, 0.714f, 0.153f, 1};
  // The disc's resting colour, in place of the menu's own (with ChangeNormalColor).
  bool ChangeNormalColor = false;
  engine::Color NormalColor{0, 0, 0, 150.0f / 255};
};

class SelectableAction : public engine::Object {
 public:
  SelectableAction();
  void Describe(engine::Fields& fields) override;

  // The class name, which the script tool and the hints look for.
  virtual std::string ToString() const { return ClassName(); }
  // Ends the action's state and its subscriptions.
  virtual void Dispose();
  // A fresh state, off, and a fresh bag of subscriptions.
  virtual void Enable();
  // The menu shows and hides the action's button; both tell OnViewChange.
  virtual void OnShow();
  virtual void OnHide();
  // The button was pressed.
  virtual void Do() = 0;

  // Heard with the current value at once; SetActive(v, true) tells the value again even when it is unchanged.
  const engine::Property<bool>& IsActive() const { return *_isActive; }
  const engine::Signal<bool>& Retold() const { return _retold; }
  void SetActive(bool active, bool force = false);
  void Toggle() { SetActive(!_isActive->Value()); }

  // Set by an action that took its services when it was first picked; the selection injects only the others.
  bool IsInjected = false;
  // Whether the action gets a button.
  bool IsEnabled = true;
  engine::Asset<world::SelectableData> SelectableData;
  engine::Signal<bool> OnViewChange;
  // The action's own subscriptions; ended by Dispose.
  engine::Lifetime Disposable;

 private:
  std::unique_ptr<engine::Property<bool>> _isActive;
  engine::Signal<bool> _retold;
};

// Marks the actions that drive a character's or a unit's behaviour: pressing one turns the owner's other active ones
// off, and a dead character disables them.
class ICharacterAction : public engine::Interface {};

// Told by the rotate action after it turned the object half round, so that what walks or hops keeps the new facing.
class IRotateActionAcceptor : public engine::Interface {
 public:
  virtual void AcceptRotate(bool status) = 0;
};

// Told by a freeze action for each of its bodies whose object carries one; `status` is the new state.
class IFreezeAcceptor : public engine::Interface {
 public:
  virtual void Freeze(bool status) = 0;
};

using ActionList = std::vector<Ref<SelectableAction>>;

class ISelectable : public engine::Interface {
 public:
  // Read each time the object is picked; none opens no menu.
  virtual std::optional<ActionList> SelectableActions() = 0;
  // The same list without what picking does besides (a unit asks for its song), for whatever only looks.
  virtual std::optional<ActionList> PeekActions() { return SelectableActions(); }
  // Where the menu opens; none opens no menu.
  virtual Ref<SceneObject> Transform() const = 0;
};

// The actions an owner holds as content, in menu order.
using OwnedActions = std::vector<std::unique_ptr<SelectableAction>>;
// The select menu has this many buttons, and no owner lists more actions, enabled or not.
inline constexpr size_t kMenuButtons = 8;
// The content rule for an owner's list; call it from the owner's Describe.
void CheckActionCount(const engine::Fields& fields, const OwnedActions& actions);
ActionList ListOf(const OwnedActions& actions);
void EnableAll(const OwnedActions& actions);
void DisposeAll(const OwnedActions& actions);

// An object selectable by its own list: props and anything else without a class of its own. It sits beside the
// object's rigid body, opens the menu at its object and enables its actions while it is enabled.
class Selectable final : public engine::Component, public ISelectable {
 public:
  void Describe(engine::Fields& fields) override;
  void EnableStep() override { EnableAll(_actions); }
  void DisableStep() override { DisposeAll(_actions); }

  std::optional<ActionList> SelectableActions() override { return ListOf(_actions); }
  Ref<SceneObject> Transform() const override { return &Self(); }

 private:
  OwnedActions _actions;
};

}  // namespace world
