#pragma once

// Reading content into C++. A class declares its fields once, in Describe:
//
//   void Lamp::Describe(Fields& fields) {
//     FIELD(_colour);
//     REQUIRED_FIELD(_bulb);
//     fields.Check(_range > 0, "the range must be positive");
//   }
//   REGISTER_TYPE(Lamp);
//
// Include this from .cpp files only. To teach it a new kind of value, declare `void Read(const Node&, T&)` beside T.

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/node.h"
#include "engine/content/template.h"
#include "engine/core/log.h"
#include "engine/core/names.h"
#include "engine/math/curve.h"
#include "engine/scene/layers.h"

namespace engine {

// The members of one { ... } in a content file. A member that nobody asks for is an error.
class Fields {
 public:
  explicit Fields(const Node& node);

  // Leaves `value` as it is when the member is absent.
  template <class T>
  void operator()(std::string_view name, T& value) {
    if (const std::optional<Node> member = Take(name)) Read(*member, value);
  }
  template <class T>
  void Required(std::string_view name, T& value) {
    Read(TakeRequired(name), value);
  }
  // Refuses the content unless a rule of the class holds. Other components of the copy exist by now, but may not
  // have been read yet.
  void Check(bool holds, std::string_view rule) const {
    if (!holds) _node.Fail(rule);
  }

  // For members that need reading by hand.
  std::optional<Node> Take(std::string_view name);
  Node TakeRequired(std::string_view name);
  void RefuseUnknown() const;

 private:
  const Node& _node;
  std::vector<const Json*> _taken;
};

namespace detail {

struct RegisteredType {
  std::unique_ptr<Object> (*Make)();
  StepMask Steps;
};

bool RegisterType(const std::type_info& type, RegisteredType entry);
const RegisteredType& FindType(const Node& at, std::string_view name);
// The class that the node names, by its "type" or as a bare text; failing both, `fallback`.
const RegisteredType& TypeOf(const Node& node, const std::type_info& fallback);
void ReadObject(const Node& node, Object& object);
Asset<DataAsset> MakeAsset(const Node& node, const std::type_info& fallback, std::string_view path);
Asset<DataAsset> ReadAsset(const Node& node, const std::type_info& wanted);
int ReadEnum(const Node& node, std::span<const Enumerator> enumerators);
int ReadLayer(const Node& node);
Object* ReadReference(const Node& node, const std::type_info& wanted, bool (*fits)(Object&));
[[noreturn]] void FailAsNot(const Node& node, const std::type_info& wanted);

template <class T>
std::unique_ptr<T> MakeAs(const Node& at, const RegisteredType& type) {
  std::unique_ptr<Object> made = type.Make();
  if (!dynamic_cast<T*>(made.get())) FailAsNot(at, typeid(T));
  return std::unique_ptr<T>(dynamic_cast<T*>(made.release()));
}

template <class T>
bool RegisterType() {
  StepMask steps = 0;
  if constexpr (std::is_base_of_v<Component, T>) steps = StepsOf<T>();
  return RegisterType(typeid(T), {[] { return std::unique_ptr<Object>(new T); }, steps});
}

}  // namespace detail

void Read(const Node& node, bool& value);
void Read(const Node& node, int& value);
void Read(const Node& node, float& value);
void Read(const Node& node, double& value);
void Read(const Node& node, std::string& value);
// [x, y] and so on; one number stands for all the axes.
void Read(const Node& node, Vec2& value);
void Read(const Node& node, IVec2& value);
void Read(const Node& node, Vec3& value);
void Read(const Node& node, Vec4& value);
// Euler angles in degrees.
void Read(const Node& node, Quat& value);
// "#RRGGBB", "#RRGGBBAA" or a name from engine/palette; "ink 0.5" sets the alpha.
void Read(const Node& node, Color& value);
void Read(const Node& node, Curve& value);
void Read(const Node& node, LayerMask& value);
void Read(const Node& node, Template& value);

// An enumerator's name; for flags, a list of names.
template <class E>
requires std::is_enum_v<E>
void Read(const Node& node, E& value) { value = static_cast<E>(detail::ReadEnum(node, Enumerators<E>())); }

template <class T>
requires requires(T& value, Fields& fields) { value.Describe(fields); }
void Read(const Node& node, T& value) {
  Fields fields(node);
  value.Describe(fields);
  fields.RefuseUnknown();
}

// The name of an object of the same copy, or of the one that carries a T. The search starts among the reader's own
// descendants and widens one ancestor at a time. "Arm/Hand" narrows it; "." is the reader's object, ".." its parent
// and "/" the root of the copy.
template <class T>
void Read(const Node& node, Ref<T>& value) {
  const auto fits = [](Object& candidate) { return dynamic_cast<T*>(&candidate) != nullptr; };
  value = dynamic_cast<T*>(detail::ReadReference(node, typeid(T), fits));
}

template <class T>
void Read(const Node& node, Asset<T>& value) {
  value = std::dynamic_pointer_cast<const T>(detail::ReadAsset(node, typeid(T)));
  if (!value) detail::FailAsNot(node, typeid(T));
}

// An object of any registered subclass, one for each copy: {"type": "Class", ...}, or just "Class".
template <class T>
void Read(const Node& node, std::unique_ptr<T>& value) {
  value = detail::MakeAs<T>(node, detail::TypeOf(node, typeid(T)));
  detail::ReadObject(node, dynamic_cast<Object&>(*value));
}

template <class T>
void Read(const Node& node, std::optional<T>& value) {
  Read(node, value.emplace());
}

template <class T>
void Read(const Node& node, std::vector<T>& values) {
  values = std::vector<T>(node.ListSize());
  for (size_t i = 0; i < values.size(); ++i) Read(node[i], values[i]);
}

template <class T, class Order>
void Read(const Node& node, std::map<std::string, T, Order>& values) {
  for (size_t i = 0; i < node.MapSize(); ++i) {
    const Node member = node[i];
    Read(member, values[std::string(member.Key())]);
  }
}

}  // namespace engine

// Inside Describe: reads the member of the same name as the variable.
#define FIELD(variable) fields(#variable, variable)
#define REQUIRED_FIELD(variable) fields.Required(#variable, variable)

// Lets content name a component, a data asset or any other Object. Write it in the class's .cpp file.
#define REGISTER_TYPE(Class) \
  [[maybe_unused]] static const bool k##Class##IsRegistered = ::engine::detail::RegisterType<Class>()
