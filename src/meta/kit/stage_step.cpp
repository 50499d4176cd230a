/*
 * Joins name and wins with an underscore, wins capped at ten: 12 gives "Ninja_10".
 */
#include "meta/kit/stage_step.h"

#include <fmt/format.h>

#include <algorithm>

namespace meta {

namespace {
constexpr int kMostCountedStages = 10;
}  // namespace

std::string StageStep(std::string_view name, int wins) {
  return fmt::format("{}_{}", name, std::min(wins, kMostCountedStages));
}

}  // namespace meta
