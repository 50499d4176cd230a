/*
 * Finds JSON files in layered folders and turns them into finished documents and shared assets.
 * Read composes the topmost layer of a path, following each "extends" through Compose, and only
 * then fills in the variables; LoadAsset builds an object from what Read gives. Results are kept
 * by path, and Compose and LoadAsset share one depth count, so that a circle of files ends in a
 * ContentError.
 */
#include "engine/content/content.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/compose.h"
#include "engine/content/fields.h"
#include "engine/platform/files.h"
#include "engine/tasks/task.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Deeper than any honest chain of files, so reaching it means that they go round in a circle.
constexpr int kMaxDepth = 40;
// Many times the deepest file we write; every step after the parse walks a document by recursion.
constexpr int kMaxNesting = 128;
// Many times the largest file we write.
constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;

[[noreturn]] void Refuse(std::string_view path, std::string_view problem) {
  throw ContentError(fmt::format("{}.json: {}", path, problem));
}

std::string ReadText(std::string_view path, const fs::path& file) {
  std::optional<std::string> text = ReadWholeFile(file, kMaxFileBytes);
  if (!text) Refuse(path, fmt::format("it could not be read, or is larger than {} bytes", kMaxFileBytes));
  return std::move(*text);
}

// The parser calls back at each step, and openMaps holds one set of keys for each map still open.
// So {"a": {"a": 1}} passes, while {"a": 1, "a": 2} is refused, where the library by itself would
// silently keep one value.
Json Parse(std::string_view path, const std::string& text) {
  std::vector<std::set<std::string>> openMaps;
  const auto refuseRepeatedKeys = [&](int depth, Json::parse_event_t event, const Json& parsed) {
    if (depth > kMaxNesting) Refuse(path, fmt::format("it nests {{ ... }} or [ ... ] deeper than {}", kMaxNesting));
    if (event == Json::parse_event_t::object_start) openMaps.emplace_back();
    if (event == Json::parse_event_t::object_end) openMaps.pop_back();
    if (event == Json::parse_event_t::key && !openMaps.back().insert(parsed.get<std::string>()).second) {
      Refuse(path, fmt::format("{} stands twice in one {{ ... }}", parsed.dump()));
    }
    return true;
  };
  try {
    return Json::parse(text, refuseRepeatedKeys, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::exception& error) {
    // The library's messages open with an identifier in brackets, which is cut off here.
    const std::string_view problem = error.what();
    Refuse(path, problem.substr(problem.find("] ") + 2));
  }
}

}  // namespace

Content::Content(std::vector<fs::path> folders) {
  for (const fs::path& folder : folders) {
    if (!fs::is_directory(folder)) throw ContentError(fmt::format("{} is not a content folder", folder.string()));
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.path().extension() != ".json") continue;
      // The file props/lamp.json becomes "props/lamp". A later folder with the same path appends,
      // so the last source is the topmost layer.
      _sources[entry.path().lexically_relative(folder).replace_extension().generic_string()].push_back(
          {entry.path(), {}});
    }
  }
}

Content::~Content() = default;

fs::path Content::ShippedFolder() {
  const fs::path home = fs::read_symlink("/proc/self/exe").parent_path();
  return fs::exists(home / "content") ? home / "content" : home.parent_path() / "share/tumbleyard/content";
}

std::vector<std::string> Content::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [path, sources] : _sources) paths.push_back(path);
  return paths;
}

// Becomes the top layer of its path. Add a file before the first Read of that path or of one that
// extends it, since a finished document is not composed again.
void Content::Add(std::string path, std::string text) { _sources[std::move(path)].push_back({{}, std::move(text)}); }

Node Content::Read(std::string_view path) {
  auto found = _finished.find(path);
  if (found == _finished.end()) {
    const auto sources = _sources.find(path);
    if (sources == _sources.end()) Refuse(path, "there is no such file");
    auto document = std::make_unique<Json>(Compose(sources->first, sources->second.size() - 1));
    FillVariables(*document, path);
    found = _finished.emplace(path, std::move(document)).first;
  }
  return {*found->second, found->first};
}

// With two sources for "lamp", Read asks for layer 1; if that extends "lamp" it gets layer 0,
// while any other name gives its topmost layer. A layer 0 that extends its own path starts again
// at the top, and so runs into kMaxDepth.
Json Content::Compose(const std::string& path, size_t layer) {
  const std::string key = fmt::format("{}#{}", path, layer);
  if (const auto found = _composed.find(key); found != _composed.end()) return *found->second;

  const Finally leave([this] { --_depth; });
  if (++_depth > kMaxDepth) Refuse(path, "it extends or nests itself");
  const Source& source = _sources.at(path)[layer];
  const Json written = Parse(path, source.File.empty() ? source.Text : ReadText(path, source.File));

  Json document = ComposeDocument(Node(written, path), [&](const Node& base) {
    const std::string& name = base.AsText();
    if (!Has(name)) base.Fail(fmt::format("there is no file \"{}\"", name));
    return Compose(name, name == path && layer > 0 ? layer - 1 : _sources.at(name).size() - 1);
  });
  return *(_composed[key] = std::make_unique<Json>(std::move(document)));
}

// The asset is stored only once it is fully read, so assets that refer to each other never meet
// half made: they recurse until kMaxDepth refuses them.
std::shared_ptr<const DataAsset> Content::LoadAsset(std::string_view path) {
  if (const auto found = _assets.find(path); found != _assets.end()) return found->second;

  const Finally leave([this] { --_depth; });
  if (++_depth > kMaxDepth) Refuse(path, "it refers to itself");
  std::shared_ptr<const DataAsset> asset = detail::MakeAsset(Read(path), typeid(DataAsset), path);
  _assets.emplace(path, asset);
  return asset;
}

}  // namespace engine
