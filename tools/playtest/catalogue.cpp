#include "catalogue.h"

#include <map>
#include <string>

#include "engine/container/scope_root.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/platform/preferences.h"
#include "engine/scene/scene_object.h"
#include "frame/data/catalogue_data.h"
#include "player.h"
#include "sandbox/inventory/inventory_controller.h"
#include "world/messages/bus_messages.h"
#include "world/repository/factory.h"

namespace playtest {
namespace {

using engine::Asset;

// Where the sandbox's tabs are listed.
constexpr std::string_view kPanels = "data/inventory/panels";
// The first-use hints and the hand tutorial, each done once it holds 1.
constexpr std::string_view kHints[] = {"ShootTutorialTouch",  "RotateTutorial",  "AimignTutorial",  "PutInTutorial",
                                       "DoubleClickTutorial", "MONSTER_TIP_KEY", "HandTutorialDrag"};

world::EntityKind KindOf(const frame::GroupData& group) {
  if (dynamic_cast<const frame::CharacterGroup*>(&group)) return world::EntityKind::Character;
  if (dynamic_cast<const frame::WeaponGroupData*>(&group)) return world::EntityKind::Weapon;
  return world::EntityKind::Object;
}

std::string_view KindName(world::EntityKind kind) {
  return kind == world::EntityKind::Character ? "character" : kind == world::EntityKind::Weapon ? "weapon" : "object";
}

// The class of the entity on the root of what the factory makes for the id, looked at once per template.
Json ClassOf(world::EntityKind kind, const std::string& id) {
  const engine::Ref<engine::Scope> scope = SceneScope();
  const engine::Ref<world::IResourcesHolder> tables = scope ? scope->Find<world::IResourcesHolder>() : nullptr;
  if (!tables) return Json();
  const auto found = tables->Of(kind).find(id);
  if (found == tables->Of(kind).end()) return Json();
  static std::map<std::string, std::string, std::less<>> classes;
  const std::string key = fmt::format("{}/{}", KindName(kind), id);
  if (const auto known = classes.find(key); known != classes.end()) return known->second;
  const engine::Ref<engine::SceneObject> copy = found->second.InstantiateInert();
  const engine::Ref<world::IRepositoryEntity> entity = copy->Get<world::IRepositoryEntity>();
  std::string name = entity ? entity.As<engine::Object>()->ClassName() : "";
  copy->Destroy();
  if (name.empty()) return Json();
  return classes[key] = name;
}

template <class Visit>
void EachItem(Visit visit) {
  const Asset<sandbox::InventoryPanels> panels = engine::LoadAsset<sandbox::InventoryPanels>(kPanels);
  for (const Asset<frame::PanelData>& panel : panels->Panels) {
    for (const Asset<frame::GroupData>& group : panel->GroupData) {
      for (const Asset<frame::ObjectDataSo>& item : group->ObjectsDataSo) visit(KindOf(*group), item->ObjectData());
    }
  }
}

}  // namespace

Json Catalogue() {
  Json items = Json::array();
  EachItem([&](world::EntityKind kind, const frame::ObjectData& data) {
    // As the inventory reads it: free, or any value but 0 under the unlock key.
    const bool unlocked = data.IsUnlocked || (!data.UnlockKey.empty() && engine::Prefs().GetInt(data.UnlockKey, 0));
    items.push_back({{"id", data.FactoryId},
                     {"kind", KindName(kind)},
                     {"class", ClassOf(kind, data.FactoryId)},
                     {"unlocked", unlocked}});
  });
  return items;
}

void MakeVeteran() {
  // Every item used once already, so no cell or tab wears a new-item ring.
  std::string seen;
  EachItem([&seen](world::EntityKind, const frame::ObjectData& data) {
    if (!data.UnlockKey.empty()) engine::Prefs().SetInt(data.UnlockKey, 1);
    seen += (seen.empty() ? "" : " ") + data.FactoryId;
  });
  engine::Prefs().SetString("NOTIFIED_ITEMS", seen);
  for (const std::string_view hint : kHints) engine::Prefs().SetInt(std::string(hint), 1);
  // Today's gift is taken, so the sandbox opens without offering it.
  frame::PlayerPrefsDateTime::ClaimToday(frame::Consts::DAILY_REWARD_CURRENT_DAY);
}

}  // namespace playtest
