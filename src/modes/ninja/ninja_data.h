#pragma once

// What the blade mode is built from: the level template and its entries (heads to cut, the chance of a bomb, the mix
// of heads), and the templates of the heads and the bomb.
//
//   const NinjaLevelInfo& entry = levelData.LevelsInfo[AllCompletedLevels % LevelsInfo.size()];
//   HeadType kind = ChooseHead(entry.Heads, Random().Range(0.f, TotalWeight(entry.Heads)));

#include <span>
#include <vector>

#include "engine/container/scope.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/math/math.h"

namespace modes::ninja {

using namespace engine;

enum class HeadType { Slim = 0, Butch = 1, DeadHead = 2 };

struct HeadChance {
  void Describe(Fields& fields);
  // The colour the designers' lists show for a kind; throws std::out_of_range naming "type" for another value.
  static Color GetColor(HeadType type);

  HeadType Head = HeadType::Slim;
  // The kind's weight among the entry's heads.
  float Procent = 1;
};

// One level's rules.
struct NinjaLevelInfo {
  void Describe(Fields& fields);

  int CountToWin = 10;
  // The chance, 0 to 1, that a launch is a bomb.
  float BombChance = 0;
  std::vector<HeadChance> Heads;
};

struct INinjaLevelData : Interface {
  // Its root carries a NinjaLevel.
  Template Level;
  std::vector<NinjaLevelInfo> LevelsInfo;
};

// Refused at load without a level entry: the level is chosen by the count of wins modulo their number.
class NinjaLevelData final : public DataAsset, public INinjaLevelData {
 public:
  void Describe(Fields& fields) override;
};

struct HeadInfo {
  void Describe(Fields& fields);

  // Its root carries a Head.
  Template HeadPrefab;
  ninja::HeadType HeadType = ninja::HeadType::Slim;
};

struct IHeadData : Interface {
  std::vector<HeadInfo> HeadInfos;
  // Its root carries a Bomb.
  Template Bomb;
};

class HeadData final : public DataAsset, public IHeadData {
 public:
  void Describe(Fields& fields) override;
};

float TotalWeight(std::span<const HeadChance> heads);
// The head of a draw `r` in [0, total weight]: the first entry whose span of the running sum holds it, so that a
// draw on a shared boundary goes to the earlier entry; Slim for an empty list.
HeadType ChooseHead(std::span<const HeadChance> heads, float r);

}  // namespace modes::ninja
