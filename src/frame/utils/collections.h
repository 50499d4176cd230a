#pragma once

// Random picks and shuffles over the world's one seedable source, and seconds as a span of time.

#include <fmt/format.h>

#include <chrono>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <vector>

#include "engine/scene/world.h"

namespace frame {

inline std::chrono::duration<double> ToSec(float value) { return std::chrono::duration<double>(value); }

// Throws std::invalid_argument "Collection {name} Empty" for an empty collection.
template <std::ranges::forward_range Collection>
decltype(auto) GetRandom(Collection&& coll, std::string_view name = "") {
  const auto count = std::ranges::distance(coll);
  if (count == 0) throw std::invalid_argument(fmt::format("Collection {} Empty", name));
  auto at = std::ranges::begin(coll);
  std::ranges::advance(at, engine::Random().Range(0, static_cast<int>(count)));
  return *at;
}

// Forward Fisher-Yates: every order is as likely.
template <class T>
void Shuffle(std::vector<T>& ts) {
  for (size_t i = 0; i + 1 < ts.size(); ++i) {
    const auto r = static_cast<size_t>(engine::Random().Range(static_cast<int>(i), static_cast<int>(ts.size())));
    std::swap(ts[i], ts[r]);
  }
}

}  // namespace frame
