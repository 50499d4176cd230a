/*
 * Loads the table of layers and tags and answers lookups in it: a layer's name becomes its index,
 * and the index picks a bit in a 32-bit mask. Describe reads the names first, then turns the
 * listed pairs into one mask per layer, which the free functions read through Table().
 */
#include "engine/scene/layers.h"

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

class LayerTable : public DataAsset {
 public:
  void Describe(Fields& fields) override {
    std::map<std::string, std::vector<std::string>> apart;
    fields.Required("layers", Layers);
    fields("tags", Tags);
    fields("apart", apart);
    fields.Check(Layers.size() <= kMaxLayers, "there may be 32 layers at most");

    // Layers touch by default, their own included; the pairs below only clear bits.
    Touching.assign(Layers.size(), LayerMask::All());
    for (const auto& [name, others] : apart) {
      for (const std::string& other : others) {
        const int a = Find(name), b = Find(other);
        fields.Check(a >= 0 && b >= 0, fmt::format("\"{}\" or \"{}\" is not a layer", name, other));
        // Cleared on both sides, so naming a pair once is enough: with a = 1 and b = 3, layer 1
        // loses bit 3 and layer 3 loses bit 1.
        Touching[a].Bits &= ~(1u << b);
        Touching[b].Bits &= ~(1u << a);
      }
    }
  }

  int Find(std::string_view name) const {
    const auto found = std::find(Layers.begin(), Layers.end(), name);
    return found == Layers.end() ? -1 : static_cast<int>(found - Layers.begin());
  }

  std::vector<std::string> Layers;
  std::vector<std::string> Tags;
  std::vector<LayerMask> Touching;
};
REGISTER_TYPE(LayerTable);

struct LoadedLayers : Object {
  Asset<LayerTable> Table = LoadAsset<LayerTable>("engine/layers");
};

const LayerTable& Table() { return *SystemOf<LoadedLayers>().Table; }

}  // namespace

int LayerNamed(std::string_view name) {
  const int layer = Table().Find(name);
  if (layer < 0) throw std::invalid_argument(fmt::format("there is no layer \"{}\"", name));
  return layer;
}

bool IsKnownTag(std::string_view tag) { return std::count(Table().Tags.begin(), Table().Tags.end(), tag) > 0; }

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (const std::string_view name : names) mask.Bits |= 1u << LayerNamed(name);
  return mask;
}

// An index outside the table throws std::out_of_range.
LayerMask LayersTouching(int layer) { return Table().Touching.at(layer); }

}  // namespace engine
