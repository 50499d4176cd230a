/*
 * Turns content nodes into objects: it finds the class by name in a registry, makes the object and
 * lets its Describe take the members, then refuses those left over. A class must be registered
 * before content names it. Asset files are fetched through the current World's Content, which
 * calls back into MakeAsset, and references are resolved by searching the object tree.
 */
#include "engine/content/fields.h"

#include <algorithm>

#include "engine/content/content.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// A static inside the function, as REGISTER_TYPE runs during static initialisation, when a map at
// file scope might not be built yet.
std::map<std::string, detail::RegisteredType, std::less<>>& Registry() {
  static std::map<std::string, detail::RegisteredType, std::less<>> types;
  return types;
}

// Gives at most one hit for an object: itself first, then its components in order. Two fitting
// components on one object therefore don't make a reference ambiguous.
Object* FindFitting(SceneObject& object, bool (*fits)(Object&)) {
  if (fits(object)) return &object;
  for (const auto& component : object.Components()) {
    if (fits(*component)) return component.get();
  }
  return nullptr;
}

// The last piece must be the object's own name, but the pieces before it may match at any height
// above: "Arm/Hand" also fits a Hand under Arm/Wrist.
bool Matches(const SceneObject& object, std::string_view path) {
  const size_t slash = path.rfind('/');
  if (object.Name() != path.substr(slash + 1)) return false;
  if (slash == std::string_view::npos) return true;
  for (Ref<SceneObject> above = object.Parent(); above; above = above->Parent()) {
    if (Matches(*above, path.substr(0, slash))) return true;
  }
  return false;
}

// Leaves out `searched`, the subtree that an earlier, narrower search has covered.
void Search(SceneObject& object, const SceneObject* searched, std::string_view path, bool (*fits)(Object&),
            std::vector<Object*>& found) {
  if (&object == searched) return;
  if (Object* fitting = Matches(object, path) ? FindFitting(object, fits) : nullptr) found.push_back(fitting);
  for (SceneObject* child : object.Children()) Search(*child, searched, path, fits, found);
}

}  // namespace

Fields::Fields(const Node& node) : _node(node) { _taken.reserve(node.MapSize()); }

std::optional<Node> Fields::Take(std::string_view name) {
  std::optional<Node> member = _node.Member(name);
  if (member) _taken.push_back(&member->Raw());
  return member;
}

Node Fields::TakeRequired(std::string_view name) {
  const std::optional<Node> member = Take(name);
  if (!member) _node.Fail(fmt::format("\"{}\" is required", name));
  return *member;
}

// Compares the addresses that Take noted, not names, so call it only after Describe has taken its
// members.
void Fields::RefuseUnknown() const {
  for (size_t i = 0; i < _node.MapSize(); ++i) {
    const Node member = _node[i];
    if (std::find(_taken.begin(), _taken.end(), &member.Raw()) == _taken.end()) member.Fail("unknown field");
  }
}

Asset<DataAsset> LoadAnyAsset(std::string_view path) { return World::Current().Files().LoadAsset(path); }

void ThrowWrongAsset(std::string_view path, const std::type_info& wanted) {
  throw ContentError(fmt::format("{}.json: expected a {}", path, TypeName(wanted)));
}

namespace detail {

bool RegisterType(const std::type_info& type, RegisteredType entry) {
  if (!Registry().emplace(TypeName(type), entry).second)
    throw std::logic_error("two classes are named " + TypeName(type));
  return true;
}

const RegisteredType& FindType(const Node& at, std::string_view name) {
  const auto found = Registry().find(name);
  if (found == Registry().end()) at.Fail(fmt::format("unknown type \"{}\"", name));
  return found->second;
}

const RegisteredType& TypeOf(const Node& node, const std::type_info& fallback) {
  if (node.IsText()) return FindType(node, node.AsText());
  const auto named = node.Member("type");
  return FindType(node, named ? named->AsText() : TypeName(fallback));
}

void ReadObject(const Node& node, Object& object) {
  // A bare "Class" is read as having no members, so a required field still fails. The node needs a
  // name here, as Fields keeps only a reference to it.
  const Node members = node.IsText() ? node.WithoutMembers() : node;
  Fields fields(members);
  fields.Take("type");
  object.Describe(fields);
  fields.RefuseUnknown();
}

Asset<DataAsset> MakeAsset(const Node& node, const std::type_info& fallback, std::string_view path) {
  std::shared_ptr<DataAsset> asset = MakeAs<DataAsset>(node, TypeOf(node, fallback));
  // Set before the members are read, so that Describe can already ask for the asset's name.
  asset->SetAssetPath(path);
  ReadObject(node, *asset);
  return asset;
}

// A text is the path of a file and gives the shared asset. Anything else is written in place and
// makes a new asset at each reading, of the `wanted` class unless it has a "type".
Asset<DataAsset> ReadAsset(const Node& node, const std::type_info& wanted) {
  if (!node.IsText()) return MakeAsset(node, wanted, node.File());
  Content& content = World::Current().Files();
  if (!content.Has(node.AsText())) node.Fail(fmt::format("there is no file \"{}\"", node.AsText()));
  if (!content.IsAsset(node.AsText())) FailAsNot(node, wanted);
  return content.LoadAsset(node.AsText());
}

Object* ReadReference(const Node& node, const std::type_info& wanted, bool (*fits)(Object&)) {
  const std::string& path = node.AsText();
  if (!node.Holder) node.Fail("only a template can refer to an object");

  std::vector<Object*> found;
  if (path == "." || path == ".." || path == "/") {
    SceneObject* object = path == "." ? node.Holder : path == "/" ? node.CopyRoot : node.Holder->Parent().Get();
    if (Object* fitting = object ? FindFitting(*object, fits) : nullptr) found.push_back(fitting);
  } else {
    const SceneObject* searched = nullptr;
    // Each round climbs one ancestor and skips the subtree just covered. The first round with a
    // hit ends the climb, so a near Hand hides a farther one, while two found in the same round
    // are refused. The copy's root is searched last.
    for (SceneObject* top = node.Holder; found.empty() && searched != node.CopyRoot; top = top->Parent().Get()) {
      Search(*top, searched, path, fits, found);
      searched = top;
    }
  }
  if (found.size() == 1) return found.front();
  node.Fail(fmt::format("\"{}\" names {} {}", path, found.empty() ? "no" : "more than one", TypeName(wanted)));
}

void FailAsNot(const Node& node, const std::type_info& wanted) { node.Fail("expected a " + TypeName(wanted)); }

}  // namespace detail
}  // namespace engine
