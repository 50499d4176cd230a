#pragma once

// Rings on what is new: an item the player has unlocked but never used has its cell ringed, and so has the tab of its
// panel while any of its cells is. The first time a thing of that id enters the sandbox, by hand, from a save or as a
// reward, the ring goes and the id is remembered, written to the preferences when the scene ends.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/container/scope.h"

namespace world {
struct EntityRepositoryEvent;
}

namespace sandbox {

using namespace engine;
class IDragNDropPresenter;
class InventoryController;
class SandboxInventoryPanelPresenter;

class ItemNotificationService final : public Service {
 public:
  // The ids seen, joined by single spaces.
  static constexpr std::string_view kNotifiedItems = "NOTIFIED_ITEMS";

  explicit ItemNotificationService(InventoryController& inventoryController)
      : _inventoryController(inventoryController) {}

  // After the inventory has built its cells.
  void PostStart() override;
  void Dispose() override;

  // A cell the inventory enables while the scene runs is ringed, seen before or not.
  void OnItemUpdate(Ref<IDragNDropPresenter> cell) { Highlight(cell); }
  void OnRepository(const world::EntityRepositoryEvent& message);

  const std::set<std::string>& NotifiedItems() const { return _notifiedEvents; }
  // The stored form: ids joined by single spaces. Every piece counts, so two spaces in a row hold an empty id.
  static std::set<std::string> ParseNotifiedItems(std::string_view stored);
  static std::string JoinNotifiedItems(const std::set<std::string>& ids);
  const std::vector<Ref<IDragNDropPresenter>>& Highlighted() const { return _highlightedPresenters; }

 private:
  void LoadNotifiedItems();
  // Marking a ringed cell again is a fault, told as such; it is listed twice and both go together.
  void Highlight(Ref<IDragNDropPresenter> cell);
  void UpdateSave() const;

  InventoryController& _inventoryController;
  Lifetime _compositeDisposable;
  std::set<std::string> _notifiedEvents;
  std::vector<Ref<IDragNDropPresenter>> _highlightedPresenters;
  // Only panels with a ringed cell, by the order the inventory made them.
  std::map<SandboxInventoryPanelPresenter*, int> _highlightedInPanelCount;
};

}  // namespace sandbox
