#include "engine/content/compose.h"

#include <fmt/core.h>

#include <array>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>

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

// The one object that a path names; a refusal names the path, as it may stand in a list.
Json& FindOne(Json& object, const Node& where, std::string_view path, bool sayPath) {
  std::vector<Json*> found;
  FindObjects(object, path, found);
  if (found.size() != 1) {
    const std::string_view problem = found.empty() ? "there is no such object" : "several objects have that name";
    sayPath ? where.Fail(fmt::format("\"{}\": {}", path, problem)) : where.Fail(problem);
  }
  return *found.front();
}

// A copy is made only by the "repeat" of a child, which says where each copy stands.
void RefuseRepeat(const Node& patch) {
  if (const auto repeat = patch.Member("repeat")) repeat->Fail("only a child is repeated");
}

void Apply(Json& object, const Node& patch, const BaseLoader& loadBase);

// One line of copies: how many, and how far each stands from the one before.
struct Axis {
  int Count = 1;
  std::array<double, 3> Step{};
};

// So many that a file asking for more has surely got a count wrong.
constexpr int kMaxCopies = 1000;

int ReadCount(const Node& count) {
  const int copies = count.AsInt();
  if (copies < 1 || copies > kMaxCopies) count.Fail(fmt::format("a count is from 1 to {}", kMaxCopies));
  return copies;
}

std::array<double, 3> ReadStep(const Node& step) {
  if (step.ListSize() != 3) step.Fail("a step is [x, y, z]");
  return {step[0].AsNumber(), step[1].AsNumber(), step[2].AsNumber()};
}

// {"count": 31, "step": [1, 0, 0]} for a line; {"count": [rows, columns], "step": [row step, column step]} for a grid.
std::vector<Axis> ReadRepeat(const Node& repeat) {
  for (size_t i = 0; i < repeat.MapSize(); ++i) {
    if (repeat[i].Key() != "count" && repeat[i].Key() != "step") repeat[i].Fail("a repeat has a count and a step");
  }
  const auto count = repeat.Member("count");
  const auto step = repeat.Member("step");
  if (!count || !step) repeat.Fail("a repeat needs a \"count\" and a \"step\"");
  if (count->IsNumber()) return {{ReadCount(*count), ReadStep(*step)}};
  if (count->ListSize() != 2) count->Fail("a grid's count is [rows, columns]");
  if (step->ListSize() != 2 || !(*step)[0].IsList()) step->Fail("a grid's step is [row step, column step]");
  const std::vector<Axis> axes{{ReadCount((*count)[0]), ReadStep((*step)[0])},
                               {ReadCount((*count)[1]), ReadStep((*step)[1])}};
  if (axes[0].Count * axes[1].Count > kMaxCopies) count->Fail(fmt::format("a grid has at most {} copies", kMaxCopies));
  return axes;
}

// Makes the copies of a repeated child in order, Dash0, Dash1, ... on a line and Tile0_0, Tile0_1, ... row by row on
// a grid, so that a copy keeps its name however many there are. Each stands so many steps from where the child does.
void ApplyRepeated(Json& children, const Node& child, const Node& siblings, const BaseLoader& loadBase) {
  const std::vector<Axis> axes = ReadRepeat(*child.Member("repeat"));
  const std::string_view name = child.Key();
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name.back()))) {
    child.Fail("a repeated child's name ends in a letter, so that its copies read as Name0, Name1, ...");
  }
  const Axis column = axes.size() == 2 ? axes[1] : Axis{};
  for (int row = 0; row < axes[0].Count; ++row) {
    for (int across = 0; across < column.Count; ++across) {
      const std::string copyName =
          axes.size() == 2 ? fmt::format("{}{}_{}", name, row, across) : fmt::format("{}{}", name, row);
      if (siblings.Member(copyName)) child.Fail(fmt::format("its copy {} has the name of another child", copyName));
      Json& copy = children[copyName];
      Apply(copy, child, loadBase);
      Json& position = copy["position"];
      if (position.is_null()) position = Json::array({0, 0, 0});
      if (!position.is_array() || position.size() != 3) child.Fail("a repeated child's position is [x, y, z]");
      for (size_t k = 0; k < 3; ++k) {
        if (!position[k].is_number()) child.Fail("a repeated child's position is [x, y, z]");
        position[k] = position[k].get<double>() + row * axes[0].Step[k] + across * column.Step[k];
      }
    }
  }
}

void ApplyChildren(Json& children, const Node& patch, const BaseLoader& loadBase) {
  if (children.is_null()) children = Json::object();
  for (size_t i = 0; i < patch.MapSize(); ++i) {
    const Node child = patch[i];
    const std::string name(child.Key());
    if (!child.IsNull() && child.Member("repeat")) {
      ApplyRepeated(children, child, patch, loadBase);
    } else if (!child.IsNull()) {
      Apply(children[name], child, loadBase);
    } else if (children.erase(name) == 0) {
      child.Fail("there is no such child to remove");
    }
  }
}

void ApplyChanges(Json& object, const Node& changes, const BaseLoader& loadBase) {
  for (size_t i = 0; i < changes.MapSize(); ++i) {
    const Node change = changes[i];
    RefuseRepeat(change);
    Apply(FindOne(object, change, change.Key(), /*sayPath=*/false), change, loadBase);
  }
}

// The paths an "each" names: a list, or a "$name" of a list in the object's own "vars", so that a list which the
// object's fields also give is written once.
std::vector<std::pair<std::string, Node>> PathsOf(const Json& object, const Node& of) {
  std::vector<std::pair<std::string, Node>> paths;
  if (of.IsText() && of.AsText().starts_with('$')) {
    const std::string name = of.AsText().substr(1);
    const auto vars = object.find("vars");
    if (vars == object.end() || !vars->is_object() || !vars->contains(name) || !(*vars)[name].is_array()) {
      of.Fail(fmt::format("the object's own \"vars\" hold no list \"{}\"", name));
    }
    for (const Json& path : (*vars)[name]) {
      if (!path.is_string()) of.Fail(fmt::format("the list \"{}\" holds something other than a path", name));
      paths.emplace_back(path.get<std::string>(), of);
    }
  } else {
    for (size_t i = 0; i < of.ListSize(); ++i) paths.emplace_back(of[i].AsText(), of[i]);
  }
  if (paths.empty()) of.Fail("it names no object");
  return paths;
}

// [{"of": ["Arm/Hand", "Leg/Foot"], "change": { ... }}]: one change made to each of several descendants.
void ApplyEach(Json& object, const Node& groups, const BaseLoader& loadBase) {
  for (size_t g = 0; g < groups.ListSize(); ++g) {
    const Node group = groups[g];
    for (size_t i = 0; i < group.MapSize(); ++i) {
      if (group[i].Key() != "of" && group[i].Key() != "change") group[i].Fail("expected only \"of\" and \"change\"");
    }
    const auto of = group.Member("of");
    const auto change = group.Member("change");
    if (!of || !change) group.Fail("expected the objects it changes under \"of\" and the change under \"change\"");
    RefuseRepeat(*change);
    std::set<std::string> named;
    for (const auto& [path, where] : PathsOf(object, *of)) {
      if (!named.insert(path).second) where.Fail(fmt::format("\"{}\" is named twice", path));
      Apply(FindOne(object, where, path, /*sayPath=*/true), *change, loadBase);
    }
  }
}

void Apply(Json& object, const Node& patch, const BaseLoader& loadBase) {
  if (const auto base = patch.Member("extends")) object = loadBase(*base);
  if (object.is_null()) object = Json::object();
  for (size_t i = 0; i < patch.MapSize(); ++i) {
    const Node member = patch[i];
    const std::string key(member.Key());
    if (key == "extends" || key == "change" || key == "each" || key == "repeat") continue;
    if (member.IsNull()) {
      object.erase(key);
    } else if (key == "children") {
      ApplyChildren(object[key], member, loadBase);
    } else {
      Merge(object[key], member.Raw());
    }
  }
  if (const auto each = patch.Member("each")) ApplyEach(object, *each, loadBase);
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
  RefuseRepeat(written);
  Json document;
  Apply(document, written, loadBase);
  return document;
}

void FillVariables(Json& document, std::string_view file) { Fill(document, nullptr, file); }

}  // namespace engine
