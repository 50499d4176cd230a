/*
 * Reads the blade mode's content, checks it at load, and makes the weighted choice of which head
 * to launch. The weights need not add up to 1 or 100, since a draw is made against their total.
 * TotalWeight and ChooseHead therefore have to be given the same list.
 */
#include "modes/ninja/ninja_data.h"

#include <stdexcept>

#include "engine/content/fields.h"

namespace modes::ninja {

REGISTER_TYPE(NinjaLevelData);
REGISTER_TYPE(HeadData);

void HeadChance::Describe(Fields& fields) {
  REQUIRED_FIELD(Head);
  FIELD(Procent);
  fields.Check(Procent >= 0, "a head's weight is never negative");
}

Color HeadChance::GetColor(HeadType type) {
  switch (type) {
    case HeadType::Slim:
      return {0, 1, 0, 1};
    case HeadType::Butch:
      return {1, 0.92156863f, 0.015686275f, 1};
    case HeadType::DeadHead:
      return {1, 1, 1, 1};
  }
  throw std::out_of_range("type");
}

void NinjaLevelInfo::Describe(Fields& fields) {
  REQUIRED_FIELD(CountToWin);
  FIELD(BombChance);
  FIELD(Heads);
  fields.Check(CountToWin > 0, "a level needs at least one head cut");
  fields.Check(BombChance >= 0 && BombChance <= 1, "a bomb's chance lies in 0 to 1");
}

void NinjaLevelData::Describe(Fields& fields) {
  // The content keys here differ from the member names, so renaming a member leaves existing
  // content readable.
  fields.Required("_level", Level);
  fields.Required("_levelsInfo", LevelsInfo);
  fields.Check(!LevelsInfo.empty(), "the blade mode has at least one level entry");
}

void HeadInfo::Describe(Fields& fields) {
  REQUIRED_FIELD(HeadPrefab);
  REQUIRED_FIELD(HeadType);
}

void HeadData::Describe(Fields& fields) {
  fields.Required("_headInfo", HeadInfos);
  fields.Required("_bomb", Bomb);
}

float TotalWeight(std::span<const HeadChance> heads) {
  float total = 0;
  for (const HeadChance& head : heads) total += head.Procent;
  return total;
}

HeadType ChooseHead(std::span<const HeadChance> heads, float r) {
  float sum = 0;
  for (const HeadChance& head : heads) {
    // With weights 1, 2 and 1 the spans are 0 to 1, 1 to 3 and 3 to 4: a draw of 2.5 takes the
    // second entry, and a draw of exactly 1 the first.
    if (sum <= r && r <= sum + head.Procent) return head.Head;
    sum += head.Procent;
  }
  // Also the answer for a draw outside 0 to the total weight.
  return HeadType::Slim;
}

}  // namespace modes::ninja
