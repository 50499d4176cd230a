#include "frame/data/level_data.h"

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"

namespace frame {

REGISTER_TYPE(LevelsData);
REGISTER_TYPE(CharacterLevels);
REGISTER_TYPE(InfinityLevel);

void ALevelData::DescribeBase(Fields& fields) {
  fields.Required("LevelName", _levelName);
  fields("InfinityTries", _infinityTries);
}

void LevelsData::Describe(Fields& fields) {
  DescribeBase(fields);
  REQUIRED_FIELD(_levels);
  // The challenge takes its level by the count modulo the number of levels.
  fields.Check(!_levels.empty(), "a level pack needs a level");
}

void CharacterLevels::Describe(Fields& fields) {
  LevelsData::Describe(fields);
  REQUIRED_FIELD(KeyToUnlock);
  FIELD(TextToPanel);
  FIELD(Ico);
}

void InfinityLevel::Describe(Fields& fields) {
  DescribeBase(fields);
  FIELD(_levels);
}

// The pack's count is its wins, and the frail person unlocks by it: a new shuffle leaves it standing, and the run
// goes on from wherever that count falls in the new order, which is as random a start as the first.
void InfinityLevel::PrepareLevel() const {
  std::vector<std::pair<float, Template>> keyed;
  for (const Asset<LevelsData>& pack : _levels) {
    const auto* character = dynamic_cast<const CharacterLevels*>(pack.get());
    if (character && Prefs().GetInt(character->KeyToUnlock) == 0) continue;
    for (const Template& level : pack->LevelInfos()) keyed.emplace_back(0, level);
  }
  for (auto& [key, level] : keyed) key = Random().Range(0.0f, 1.0f);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  _level.clear();
  for (auto& [key, level] : keyed) _level.push_back(std::move(level));
}

LevelSelector::LevelSelector(std::vector<Asset<ILevelsData>> levelsData) : _levelsData(std::move(levelsData)) {
  if (_levelsData.empty()) throw std::logic_error("there are no level packs");
  _currentLevel = _levelsData.front();
}

const Asset<ILevelsData>& LevelSelector::GetLevel(std::string_view levelName) const {
  for (const Asset<ILevelsData>& pack : _levelsData) {
    const auto* character = dynamic_cast<const CharacterLevels*>(pack.get());
    if ((character && character->KeyToUnlock == levelName) || pack->LevelName() == levelName) return pack;
  }
  LogWarning("Not Found{}", levelName);
  return _levelsData.front();
}

void LevelSelector::SetLevel(std::string_view levelName) {
  _currentLevel = GetLevel(levelName);
  if (const auto* endless = dynamic_cast<const InfinityLevel*>(_currentLevel.get())) endless->PrepareLevel();
}

}  // namespace frame
