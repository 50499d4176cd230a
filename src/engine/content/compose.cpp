#include "engine/content/compose.h"

#include <fmt/core.h>

#include <cctype>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Maps merge key by key and null removes a key; anything else, lists included, is replaced.
void Merge(Json& target, const Json& patch) {
  if (!patch.is_object()) {
    target = patch;
    return;
  }
  if (!target.is_object()) target = Json::object();
  for (const auto& [key, value] : patch.items()) {
    if (value.is_null()) {
      target.erase(key);
    } else {
      Merge(target[key], value);
    }
  }
}

void FindObjects(Json& object, std::string_view path, std::vector<Json*>& found) {
  const auto children = object.find("children");
  if (children == object.end()) return;
  const size_t slash = path.find('/');
  for (auto& [name, child] : children->get_ref<Json::object_t&>()) {
    if (name == path.substr(0, slash)) {
      slash == std::string_view::npos ? found.push_back(&child) : FindObjects(child, path.substr(slash + 1), found);
    }
    FindObjects(child, path, found);
  }
}

void Apply(Json& object, const Node& patch, const BaseLoader& loadBase);

void ApplyChildren(Json& children, const Node& patch, const BaseLoader& loadBase) {
  if (children.is_null()) children = Json::object();
  for (size_t i = 0; i < patch.MapSize(); ++i) {
    const Node child = patch[i];
    const std::string name(child.Key());
    if (!child.IsNull()) {
      Apply(children[name], child, loadBase);
    } else if (children.erase(name) == 0) {
      child.Fail("there is no such child to remove");
    }
  }
}

void ApplyChanges(Json& object, const Node& changes, const BaseLoader& loadBase) {
  for (size_t i = 0; i < changes.MapSize(); ++i) {
    const Node change = changes[i];
    std::vector<Json*> found;
    FindObjects(object, change.Key(), found);
    if (found.size() != 1) change.Fail(found.empty() ? "there is no such object" : "several objects have that name");
    Apply(*found.front(), change, loadBase);
  }
}

void Apply(Json& object, const Node& patch, const BaseLoader& loadBase) {
  if (const auto base = patch.Member("extends")) object = loadBase(*base);
  if (object.is_null()) object = Json::object();
  for (size_t i = 0; i < patch.MapSize(); ++i) {
    const Node member = patch[i];
    const std::string key(member.Key());
    if (key == "extends" || key == "change") continue;
    if (member.IsNull()) {
      object.erase(key);
    } else if (key == "children") {
      ApplyChildren(object[key], member, loadBase);
    } else {
      Merge(object[key], member.Raw());
    }
  }
  if (const auto changes = patch.Member("change")) ApplyChanges(object, *changes, loadBase);
}

struct Variables {
  const Json& Values;
  const Variables* Outer;
};

void FillText(Json& value, const Variables* variables, std::string_view file) {
  const std::string text = value.get<std::string>();
  const size_t start = text.starts_with("-$") ? 2 : text.starts_with('$') ? 1 : 0;
  if (start == 0 || !std::isalpha(static_cast<unsigned char>(text[start]))) return;

  const std::string name = text.substr(start);
  while (variables && !variables->Values.contains(name)) variables = variables->Outer;
  if (!variables) throw ContentError(fmt::format("{}.json: \"{}\" is not set in any \"vars\"", file, text));
  value = variables->Values[name];
  if (start == 2) value = -Node(value, file).AsNumber();
}

void Fill(Json& value, const Variables* variables, std::string_view file) {
  if (value.is_string()) return FillText(value, variables, file);
  if (!value.is_structured()) return;

  Json own = Json::object();
  if (value.contains("vars")) {
    own = std::move(value["vars"]);
    value.erase("vars");
    Fill(own, variables, file);
  }
  const Variables inner{own, variables};
  for (Json& element : value) Fill(element, own.empty() ? variables : &inner, file);
}

}  // namespace

Json ComposeDocument(const Node& written, const BaseLoader& loadBase) {
  Json document;
  Apply(document, written, loadBase);
  return document;
}

void FillVariables(Json& document, std::string_view file) { Fill(document, nullptr, file); }

}  // namespace engine
