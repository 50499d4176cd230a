// How each plain kind of value is written in content.

#include <algorithm>
#include <charconv>

#include "engine/content/content.h"
#include "engine/content/fields.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

class Palette : public DataAsset {
 public:
  void Describe(Fields& fields) override { fields.Required("colors", Colors); }

  // The transparent comparison lets PaletteColor look up a string_view without building a string.
  std::map<std::string, Color, std::less<>> Colors;
};
REGISTER_TYPE(Palette);

// A lone number fills all axes, so 2 becomes (2, 2, 2) in a Vec3. A list must have exactly one
// entry per axis, and each goes through the Read overload for the component type, so an error
// names the entry at fault.
template <class Vector>
void ReadVector(const Node& node, Vector& value) {
  if (node.IsNumber()) {
    value = Vector(static_cast<float>(node.AsNumber()));
    return;
  }
  if (node.ListSize() != Vector::length()) node.Fail(fmt::format("expected {} numbers", Vector::length()));
  for (int axis = 0; axis < Vector::length(); ++axis) Read(node[axis], value[axis]);
}

template <class T, class... Options>
bool ParseWhole(std::string_view text, T& value, Options... options) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, options...);
  // from_chars stops at the first character that does not fit, so the end is compared as well;
  // "0.5x" would otherwise pass as 0.5.
  return error == std::errc() && end == text.data() + text.size();
}

Color HexColor(const Node& node, std::string_view digits) {
  uint32_t bits = 0;
  if ((digits.size() != 6 && digits.size() != 8) || !ParseWhole(digits, bits, 16))
    node.Fail("expected #RRGGBB or #RRGGBBAA");
  // Six digits get an opaque alpha: FF8000 becomes FF8000FF, which the shifts below split into 1,
  // about 0.5, 0 and 1.
  if (digits.size() == 6) bits = bits << 8 | 0xFF;
  const auto channel = [bits](int shift) { return static_cast<float>(bits >> shift & 0xFF) / 255; };
  return {channel(24), channel(16), channel(8), channel(0)};
}

Color PaletteColor(const Node& node, std::string_view name) {
  const Asset<Palette> palette = LoadAsset<Palette>("engine/palette");
  const auto found = palette->Colors.find(name);
  if (found == palette->Colors.end()) node.Fail(fmt::format("\"{}\" is not in engine/palette", name));
  return found->second;
}

}  // namespace

void Read(const Node& node, bool& value) { value = node.AsBool(); }
void Read(const Node& node, int& value) { value = node.AsInt(); }
void Read(const Node& node, float& value) { value = static_cast<float>(node.AsNumber()); }
void Read(const Node& node, double& value) { value = node.AsNumber(); }
void Read(const Node& node, std::string& value) { value = node.AsText(); }
void Read(const Node& node, Vec2& value) { ReadVector(node, value); }
void Read(const Node& node, IVec2& value) { ReadVector(node, value); }
void Read(const Node& node, Vec3& value) { ReadVector(node, value); }
void Read(const Node& node, Vec4& value) { ReadVector(node, value); }

void Read(const Node& node, Quat& value) {
  // ReadVector would spread a lone number over all three axes, so that form is refused first.
  if (!node.IsList()) node.Fail("expected three angles");
  Vec3 degrees;
  Read(node, degrees);
  value = Euler(degrees);
}

void Read(const Node& node, Color& value) {
  const std::string_view text = node.AsText();
  // "#FF8000 0.5" splits at index 7 into the colour and an alpha that replaces the one just read.
  // Without a space, the whole text is the colour.
  const size_t space = text.find(' ');
  const std::string_view name = text.substr(0, space);
  value = name.starts_with('#') ? HexColor(node, name.substr(1)) : PaletteColor(node, name);
  if (space != std::string_view::npos && !ParseWhole(text.substr(space + 1), value.A))
    node.Fail("expected an alpha after the colour");
}

void Read(const Node& node, Curve& value) {
  if (node.IsNumber()) {
    value.Keys = {{0, node.AsNumber()}};
    return;
  }
  Read(node, value.Keys);
  // Neighbouring keys with the same x pass, since only a key that lies before its predecessor
  // counts as unsorted.
  if (!std::is_sorted(value.Keys.begin(), value.Keys.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; })) {
    node.Fail("the keys must be in rising order");
  }
}

void Read(const Node& node, LayerMask& value) {
  if (node.IsText() && node.AsText() == "all") {
    value = LayerMask::All();
    return;
  }
  // Starts afresh so that bits of the earlier value do not linger. Layers 0 and 3 then add the
  // bits 1 and 8.
  value = {};
  for (size_t i = 0; i < node.ListSize(); ++i) value.Bits |= 1u << detail::ReadLayer(node[i]);
}

void Read(const Node& node, Template& value) {
  // Reports a missing file at the field that names it, rather than later when a copy is made.
  if (!World::Current().Files().Has(node.AsText())) node.Fail(fmt::format("there is no file \"{}\"", node.AsText()));
  value = Template(node.AsText());
}

int detail::ReadLayer(const Node& node) {
  try {
    return LayerNamed(node.AsText());
  } catch (const std::invalid_argument& error) {
    node.Fail(error.what());
  }
}

int detail::ReadEnum(const Node& node, std::span<const Enumerator> enumerators) {
  // A list combines flags: names worth 1 and 4 give 5, and an empty list gives 0.
  if (node.IsList()) {
    int flags = 0;
    for (size_t i = 0; i < node.ListSize(); ++i) flags |= ReadEnum(node[i], enumerators);
    return flags;
  }
  std::string choices;
  for (const Enumerator& entry : enumerators) {
    if (entry.Name.empty()) continue;
    if (entry.Name == node.AsText()) return entry.Value;
    choices.append(" ").append(entry.Name);
  }
  node.Fail("expected one of:" + choices);
}

}  // namespace engine
