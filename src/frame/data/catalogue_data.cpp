/*
 * Reads the inventory's and the roulette's data assets field by field and refuses entries that
 * break their rules. Each Describe hands its members to the Fields object first and checks them
 * after, so a check must stay below the line that reads what it tests. Saved state comes in only
 * through IsAvailable, which asks the preferences on each call.
 */
#include "frame/data/catalogue_data.h"

#include <set>

#include "engine/content/fields.h"
#include "engine/platform/preferences.h"

namespace frame {

REGISTER_TYPE(ObjectDataSo);
REGISTER_TYPE(GroupData);
REGISTER_TYPE(CharacterGroup);
REGISTER_TYPE(WeaponGroupData);
REGISTER_TYPE(PanelData);
REGISTER_TYPE(FactoryData);
REGISTER_TYPE(RouletteObjectData);

namespace {
// The insert reports false for an id already seen: with a, b, a the third row fails. The set holds
// views into the table's strings, so the table must not change during the loop.
void CheckUnique(Fields& fields, const std::vector<FactoryInfo>& table, std::string_view name) {
  std::set<std::string_view> seen;
  for (const FactoryInfo& info : table) {
    fields.Check(seen.insert(info.Id).second, fmt::format("the id \"{}\" repeats in {}", info.Id, name));
    // Scripts and saves take an id for one word.
    fields.Check(info.Id.find(' ') == std::string::npos, fmt::format("the id \"{}\" holds a space", info.Id));
  }
}
}  // namespace

void ObjectData::Describe(Fields& fields) {
  FIELD(Ico);
  FIELD(BlockedIco);
  REQUIRED_FIELD(Name);
  REQUIRED_FIELD(FactoryId);
  FIELD(UnlockKey);
  FIELD(MiniGameType);
  FIELD(IsUnlocked);
  FIELD(UnlockByEvent);
  FIELD(MaxCount);
  fields.Check(IsUnlocked || !UnlockKey.empty(), "a locked item needs an UnlockKey");
  fields.Check(MaxCount > 0, "MaxCount must be above 0");
}

// A key never written reads as the fallback 0, and so as not available.
bool ObjectData::IsAvailable() const { return Prefs().GetInt(UnlockKey, 0) == 1; }

void ObjectDataSo::Describe(Fields& fields) { REQUIRED_FIELD(_objectData); }

void GroupData::Describe(Fields& fields) {
  FIELD(Path);
  REQUIRED_FIELD(GroupName);
  FIELD(MaxCountInGroup);
  FIELD(ObjectsDataSo);
}

void CharacterGroup::Describe(Fields& fields) {
  // This override replaces the base's, so without this call the group's path, name, limit and
  // items would not be read.
  GroupData::Describe(fields);
  FIELD(BlockDuration);
}

void PanelData::Describe(Fields& fields) {
  FIELD(PanelIco);
  FIELD(GroupData);
}

void FactoryInfo::Describe(Fields& fields) {
  REQUIRED_FIELD(Id);
  REQUIRED_FIELD(Object);
}

void FactoryData::Describe(Fields& fields) {
  FIELD(_characters);
  FIELD(_objects);
  FIELD(_weapons);
  CheckUnique(fields, _characters, "_characters");
  CheckUnique(fields, _objects, "_objects");
  CheckUnique(fields, _weapons, "_weapons");
}

void RouletteObjectData::Describe(Fields& fields) {
  REQUIRED_FIELD(ObjectSo);
  FIELD(Rarity);
}

}  // namespace frame
