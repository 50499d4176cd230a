/*
 * Checks the content of menu buttons and carries an action through its enabled spells. Enable
 * swaps in a new state that is off, SetActive changes it, and Dispose ends it together with the
 * action's subscriptions. The list helpers put a whole list through the same step in menu order.
 */
#include "world/selection/selectable.h"

#include "engine/content/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/fonts.h"

namespace world {

REGISTER_TYPE(SelectableData);
REGISTER_TYPE(Selectable);

void SelectableData::Describe(engine::Fields& fields) {
  REQUIRED_FIELD(Ico);
  FIELD(OnActiveIco);
  FIELD(ChangeColor);
  FIELD(ActiveColor);
  FIELD(ChangeNormalColor);
  FIELD(NormalColor);
  engine::Fonts& fonts = engine::SystemOf<engine::Fonts>();
  fields.Check(fonts.IconGlyph(Ico).has_value(), "the icon font has no glyph named by Ico");
  fields.Check(OnActiveIco.empty() || fonts.IconGlyph(OnActiveIco).has_value(),
               "the icon font has no glyph named by OnActiveIco");
}

SelectableAction::SelectableAction() : _isActive(std::make_unique<engine::Property<bool>>(false)) {}

void SelectableAction::Describe(engine::Fields& fields) {
  REQUIRED_FIELD(SelectableData);
  FIELD(IsEnabled);
}

void SelectableAction::Dispose() {
  _isActive->Dispose();
  Disposable.EndActivities();
}

void SelectableAction::Enable() {
  // A reference taken from IsActive() earlier dies with the old property, so listeners have to
  // subscribe again after each Enable.
  _isActive->Dispose();
  _isActive = std::make_unique<engine::Property<bool>>(false);
  Disposable.EndActivities();
}

void SelectableAction::OnShow() {
  if (OnViewChange.HasSubscribers()) OnViewChange.Emit(true);
}

void SelectableAction::OnHide() {
  if (OnViewChange.HasSubscribers()) OnViewChange.Emit(false);
}

void SelectableAction::SetActive(bool active, bool force) {
  // Read before Set, which would make the two equal. With the state already true, SetActive(true,
  // true) also emits true on Retold; SetActive(false, true) is then a real change and leaves
  // Retold silent.
  const bool same = _isActive->Value() == active;
  _isActive->Set(active);
  if (same && force) _retold.Emit(active);
}

ActionList ListOf(const OwnedActions& actions) {
  ActionList list;
  list.reserve(actions.size());
  for (const auto& action : actions) list.emplace_back(action.get());
  return list;
}

void EnableAll(const OwnedActions& actions) {
  for (const auto& action : actions) action->Enable();
}

void DisposeAll(const OwnedActions& actions) {
  for (const auto& action : actions) action->Dispose();
}

void CheckActionCount(const engine::Fields& fields, const OwnedActions& actions) {
  fields.Check(actions.size() <= kMenuButtons, "an object lists at most as many actions as the menu has buttons");
}

void Selectable::Describe(engine::Fields& fields) {
  FIELD(_actions);
  CheckActionCount(fields, _actions);
}

}  // namespace world
