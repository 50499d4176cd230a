/*
 * Reads JSON values with a check on their kind and reports a mismatch by its place in the
 * document. Indexing and Member go through Child, which links the new node to the one it came
 * from. Fail follows those links through Place to build the error text, so a parent node must
 * still exist while its child is in use.
 */
#include "engine/content/node.h"

#include <fmt/core.h>

#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

bool Node::IsNull() const { return _value->is_null(); }
bool Node::IsNumber() const { return _value->is_number(); }
bool Node::IsText() const { return _value->is_string(); }
bool Node::IsList() const { return _value->is_array(); }
bool Node::IsMap() const { return _value->is_object(); }

bool Node::AsBool() const {
  if (!_value->is_boolean()) Fail("expected true or false");
  return _value->get<bool>();
}

double Node::AsNumber() const {
  if (!IsNumber()) Fail("expected a number");
  const double number = _value->get<double>();
  if (std::abs(number) > std::numeric_limits<float>::max()) Fail("the number is too large");
  return number;
}

int Node::AsInt() const {
  const double number = AsNumber();
  // Tested before the cast, because converting a double outside the range of int is undefined. 2.0
  // passes as 2, while 2.5 fails.
  if (number != std::floor(number) || std::abs(number) > std::numeric_limits<int>::max())
    Fail("expected a whole number");
  return static_cast<int>(number);
}

const std::string& Node::AsText() const {
  if (!IsText()) Fail("expected a text");
  return _value->get_ref<const std::string&>();
}

size_t Node::ListSize() const {
  if (!IsList()) Fail("expected a list");
  return _value->size();
}

size_t Node::MapSize() const {
  if (!IsMap()) Fail("expected { ... }");
  return _value->size();
}

Node Node::operator[](size_t index) const {
  if (index >= (IsMap() ? MapSize() : ListSize())) Fail(fmt::format("expected at least {} entries", index + 1));
  if (IsList()) return Child((*_value)[index], {}, index);
  const auto& [key, value] = *(_value->get_ref<const Json::object_t&>().begin() + static_cast<ptrdiff_t>(index));
  return Child(value, key, index);
}

std::optional<Node> Node::Member(std::string_view key) const {
  // MapSize also rejects a value that is not a map, which get_ref below relies on.
  if (MapSize() == 0) return std::nullopt;
  for (const auto& [name, value] : _value->get_ref<const Json::object_t&>()) {
    if (name == key) return Child(value, name, 0);
  }
  return std::nullopt;
}

Node Node::WithoutMembers() const {
  static const Json kEmpty = Json::object();
  Node empty = *this;
  empty._value = &kEmpty;
  return empty;
}

Node Node::Child(const Json& value, std::string_view key, size_t index) const {
  // Copying the whole node carries Holder and CopyRoot down to the child.
  Node child = *this;
  child._value = &value;
  child._parent = this;
  child._key = key;
  child._index = index;
  return child;
}

std::string Node::Place() const {
  if (!_parent) return fmt::format("{}.json: ", _key);
  if (_parent->IsList()) return fmt::format("{}[{}]", _parent->Place(), _index);
  return fmt::format("{}/{}", _parent->Place(), _key);
}

void Node::Fail(std::string_view problem) const {
  // The root's place already ends in a colon and a space, so only nested ones get another, as in
  // "bat.json: /size[2]: expected a number".
  throw ContentError(fmt::format("{}{}{}", Place(), _parent ? ": " : "", problem));
}

}  // namespace engine
