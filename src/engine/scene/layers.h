#pragma once

// Layers and tags are named in content/engine/layers.json. A layer is its place in that list.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kMaxLayers = 32;

// Throws for a name that is not listed.
int LayerNamed(std::string_view name);
bool IsKnownTag(std::string_view tag);

// In content: a list of layer names, or "all".
struct LayerMask {
  uint32_t Bits = 0;

  static constexpr LayerMask All() { return {~0u}; }
  static LayerMask Of(std::initializer_list<std::string_view> names);

  constexpr bool Has(int layer) const { return (Bits >> layer & 1) != 0; }
  constexpr LayerMask operator|(LayerMask other) const { return {Bits | other.Bits}; }
  constexpr LayerMask operator&(LayerMask other) const { return {Bits & other.Bits}; }
  constexpr LayerMask operator~() const { return {~Bits}; }
  bool operator==(const LayerMask&) const = default;
};

// The layers whose colliders touch those of `layer`.
LayerMask LayersTouching(int layer);

}  // namespace engine
