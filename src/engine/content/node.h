#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
using Json = nlohmann::ordered_json;

// Broken content. The text names the file and the place in it.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value in a content file that knows where it stands. It refers to the node it came from, so it is for the
// duration of a read only. Every accessor fails on a value of another kind.
class Node {
 public:
  Node(const Json& value, std::string_view file) : _value(&value), _key(file) {}

  bool IsNull() const;
  bool IsNumber() const;
  bool IsText() const;
  bool IsList() const;
  bool IsMap() const;

  bool AsBool() const;
  double AsNumber() const;
  int AsInt() const;
  const std::string& AsText() const;

  size_t ListSize() const;
  size_t MapSize() const;
  // The element of a list, or the member of a map in written order.
  Node operator[](size_t index) const;
  std::optional<Node> Member(std::string_view key) const;
  // The name under which this member stands in its map.
  std::string_view Key() const { return _key; }
  std::string_view File() const { return _parent ? _parent->File() : _key; }
  const Json& Raw() const { return *_value; }
  // An empty { } at the same place.
  Node WithoutMembers() const;

  [[noreturn]] void Fail(std::string_view problem) const;

  // While a template is being copied: the object whose component is being read, and the root of the copy.
  SceneObject* Holder = nullptr;
  SceneObject* CopyRoot = nullptr;

 private:
  Node Child(const Json& value, std::string_view key, size_t index) const;
  std::string Place() const;

  const Json* _value;
  const Node* _parent = nullptr;
  std::string_view _key;
  size_t _index = 0;
};

}  // namespace engine
