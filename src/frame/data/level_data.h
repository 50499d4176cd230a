#pragma once

// The challenge level packs, and which one plays next.

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/template.h"

namespace frame {

using namespace engine;

class ILevelsData : public Interface {
 public:
  // Also the preference key of the pack's completed-level count.
  virtual const std::string& LevelName() const = 0;
  // The level templates, each with the challenge mode's LevelInfo on its root.
  virtual const std::vector<Template>& LevelInfos() const = 0;
  virtual bool InfinityTries() const = 0;
};

class ALevelData : public DataAsset, public ILevelsData {
 public:
  bool InfinityTries() const override { return _infinityTries; }

 protected:
  void DescribeBase(Fields& fields);

  std::string _levelName;
  bool _infinityTries = false;
};

class LevelsData : public ALevelData {
 public:
  void Describe(Fields& fields) override;
  const std::string& LevelName() const override { return _levelName; }
  const std::vector<Template>& LevelInfos() const override { return _levels; }

 protected:
  std::vector<Template> _levels;
};

// A pack that unlocks a sandbox character once it is completed.
class CharacterLevels final : public LevelsData {
 public:
  void Describe(Fields& fields) override;

  std::string KeyToUnlock;
  std::string TextToPanel;
  std::string Ico;
};

// Plays the levels of every available pack in a new random order each time it is chosen.
class InfinityLevel final : public ALevelData {
 public:
  static constexpr std::string_view kName = "Infinity Level";

  void Describe(Fields& fields) override;
  const std::string& LevelName() const override { return _levelName; }
  const std::vector<Template>& LevelInfos() const override { return _level; }
  // Shuffles the levels of the plain packs and of the packs whose characters are unlocked. The pack's count, its
  // wins, stays.
  void PrepareLevel() const;

 private:
  std::vector<Asset<LevelsData>> _levels;
  mutable std::vector<Template> _level;
};

class LevelSelector final : public Object {
 public:
  explicit LevelSelector(std::vector<Asset<ILevelsData>> levelsData);

  const ILevelsData& GetLevel() const { return *_currentLevel; }
  // By a character pack's unlock key or by a pack's name; the first pack, logged, when none matches.
  const Asset<ILevelsData>& GetLevel(std::string_view levelName) const;
  void SetLevel(std::string_view levelName);

 private:
  std::vector<Asset<ILevelsData>> _levelsData;
  Asset<ILevelsData> _currentLevel;
};

}  // namespace frame
