#pragma once

// What the player can place and unlock: the inventory's panels, groups and items, the tables that turn a factory id
// into a template, and the roulette's prizes.

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "frame/prefs/player_prefs.h"

namespace frame {

// One inventory item. Its icons are names of the icon font.
struct ObjectData {
  void Describe(Fields& fields);
  // Exactly 1 under the unlock key; the inventory's own test is wider (IsUnlocked, or any value but 0).
  bool IsAvailable() const;

  std::string Ico;
  std::string BlockedIco;
  std::string Name;
  std::string FactoryId;
  std::string UnlockKey;
  frame::MiniGameType MiniGameType = frame::MiniGameType::None;
  bool IsUnlocked = true;
  bool UnlockByEvent = false;
  int MaxCount = 50;
};

class ObjectDataSo final : public DataAsset {
 public:
  void Describe(Fields& fields) override;
  const frame::ObjectData& ObjectData() const { return _objectData; }

 private:
  frame::ObjectData _objectData;
};

class GroupData : public DataAsset {
 public:
  void Describe(Fields& fields) override;

  std::string Path;
  std::string GroupName;
  int MaxCountInGroup = 50;
  // In display order.
  std::vector<Asset<ObjectDataSo>> ObjectsDataSo;
};

// The characters' group. Loading it unlocks the brawl's event items once that event's stage counter has passed 4.
class CharacterGroup final : public GroupData {
 public:
  void Describe(Fields& fields) override;

  float BlockDuration = 0;
};

class WeaponGroupData final : public GroupData {};

// An inventory tab.
class PanelData final : public DataAsset {
 public:
  void Describe(Fields& fields) override;

  std::string PanelIco;
  std::vector<Asset<frame::GroupData>> GroupData;
};

struct FactoryInfo {
  void Describe(Fields& fields);

  std::string Id;
  Template Object;
};

class IFactoryData : public Interface {
 public:
  virtual const std::vector<FactoryInfo>& Characters() const = 0;
  virtual const std::vector<FactoryInfo>& Objects() const = 0;
  virtual const std::vector<FactoryInfo>& Weapons() const = 0;
};

// Ids are unique within each table and hold no spaces.
class FactoryData final : public DataAsset, public IFactoryData {
 public:
  void Describe(Fields& fields) override;
  const std::vector<FactoryInfo>& Characters() const override { return _characters; }
  const std::vector<FactoryInfo>& Objects() const override { return _objects; }
  const std::vector<FactoryInfo>& Weapons() const override { return _weapons; }

 private:
  std::vector<FactoryInfo> _characters;
  std::vector<FactoryInfo> _objects;
  std::vector<FactoryInfo> _weapons;
};

enum class RouletteObjectRarity { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

class RouletteObjectData final : public DataAsset {
 public:
  void Describe(Fields& fields) override;

  Asset<ObjectDataSo> ObjectSo;
  RouletteObjectRarity Rarity = RouletteObjectRarity::Common;
};

}  // namespace frame
