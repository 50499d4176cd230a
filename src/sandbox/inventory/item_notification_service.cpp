/*
 * Keeps three records in step: the ringed cells, a count of them per panel, and the ids already
 * used. PostStart subscribes to repository and inventory events, then rings cells from the stored
 * ids. Highlight adds to the list and the count, and OnRepository takes from both and grows the id
 * set. That set stays in memory until Dispose writes it back.
 */
#include "sandbox/inventory/item_notification_service.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/reactive/message_bus.h"
#include "engine/scene/world.h"
#include "sandbox/inventory/inventory_controller.h"
#include "world/messages/bus_messages.h"

namespace sandbox {

void ItemNotificationService::PostStart() {
  Bus().Subscribe<world::EntityRepositoryEvent>(
      _compositeDisposable, [this](const world::EntityRepositoryEvent& message) { OnRepository(message); });
  _inventoryController.ItemUpdate().Subscribe(_compositeDisposable,
                                              [this](Ref<IDragNDropPresenter> cell) { OnItemUpdate(cell); });
  LoadNotifiedItems();
}

void ItemNotificationService::Dispose() {
  _compositeDisposable.EndActivities();
  UpdateSave();
}

void ItemNotificationService::LoadNotifiedItems() {
  _notifiedEvents = ParseNotifiedItems(Prefs().GetString(kNotifiedItems));
  for (const auto& [id, cell] : _inventoryController.AlItems()) {
    // Empty and disabled cells are passed over here; one enabled later arrives through ItemUpdate
    // instead.
    if (!cell || !cell->IsEnabled()) continue;
    const frame::ObjectData& data = cell->Data();
    // What is free from the start is never new.
    if (data.IsUnlocked) continue;
    if (data.IsAvailable() && !_notifiedEvents.contains(data.FactoryId)) Highlight(cell);
  }
}

void ItemNotificationService::Highlight(Ref<IDragNDropPresenter> cell) {
  if (!cell) return;
  if (std::ranges::find(_highlightedPresenters, cell) != _highlightedPresenters.end()) {
    // Logging does not stop the second entry. List and count both grow by one, so they still agree
    // when OnRepository removes the pair.
    LogError("Duplicate {}", cell->Data().FactoryId);
  }
  SandboxInventoryPanelPresenter& panel = cell->ParentGroup().PanelPresenter();
  panel.Highlight();
  cell->Highlight();
  _highlightedPresenters.push_back(cell);
  ++_highlightedInPanelCount[&panel];
}

void ItemNotificationService::OnRepository(const world::EntityRepositoryEvent& message) {
  if (message.Type != world::EntityEventType::Added || !message.Entity) return;
  const std::string& id = message.Entity->NameKey();
  // Walks backwards because erasing shifts only the entries already visited. It does not stop at
  // the first match, so a cell listed twice loses both entries.
  for (size_t i = _highlightedPresenters.size(); i-- > 0;) {
    const Ref<IDragNDropPresenter> cell = _highlightedPresenters[i];
    if (!cell || cell->Data().FactoryId != id) continue;
    cell->Deprioritize();
    _highlightedPresenters.erase(_highlightedPresenters.begin() + static_cast<std::ptrdiff_t>(i));
    // Reached only for a ringed cell, so an id that had no ring when it entered the sandbox is not
    // remembered.
    _notifiedEvents.insert(id);
    SandboxInventoryPanelPresenter* panel = &cell->ParentGroup().PanelPresenter();
    // With two ringed cells in a panel, the first removal gives 1 and the tab keeps its ring; the
    // second gives 0 and clears it.
    if (--_highlightedInPanelCount[panel] <= 0) {
      panel->Deprioritize();
      _highlightedInPanelCount.erase(panel);
    }
  }
}

void ItemNotificationService::UpdateSave() const {
  Prefs().SetString(kNotifiedItems, JoinNotifiedItems(_notifiedEvents));
}

std::set<std::string> ItemNotificationService::ParseNotifiedItems(std::string_view stored) {
  std::set<std::string> ids;
  // Without this return the tail step below would turn empty text into one empty id.
  if (stored.empty()) return ids;
  size_t from = 0;
  for (size_t space = stored.find(' '); space != std::string_view::npos; space = stored.find(' ', from)) {
    ids.emplace(stored.substr(from, space - from));
    from = space + 1;
  }
  // The last id has no space after it: "a b" yields "a" in the loop, then "b" here.
  ids.emplace(stored.substr(from));
  return ids;
}

std::string ItemNotificationService::JoinNotifiedItems(const std::set<std::string>& ids) {
  std::string joined;
  for (const std::string& id : ids) {
    // Testing the address as well keeps an empty id that sorts first: {"", "a"} becomes " a",
    // which parses back to the same two ids.
    if (!joined.empty() || &id != &*ids.begin()) joined += ' ';
    joined += id;
  }
  return joined;
}

}  // namespace sandbox
