#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/node.h"

namespace engine {

class DataAsset;

// The game's content files. A path is relative to the content folder and has no ".json". Reading throws ContentError.
class Content {
 public:
  // Later folders lie over earlier ones. A file that "extends" its own path extends the one beneath it.
  explicit Content(std::vector<std::filesystem::path> folders);
  ~Content();

  // The content that came with this executable, whatever the working directory.
  static std::filesystem::path ShippedFolder();

  bool Has(std::string_view path) const { return _sources.contains(path); }
  // In alphabetical order.
  std::vector<std::string> Paths() const;
  // Lays a file that exists only in memory over the others.
  void Add(std::string path, std::string text);

  // The file with everything it extends, nests and changes worked in, and its variables filled in.
  Node Read(std::string_view path);
  // A data asset names its class under "type"; any other file is a template.
  bool IsAsset(std::string_view path) { return Read(path).Member("type").has_value(); }
  // Loaded once and shared.
  std::shared_ptr<const DataAsset> LoadAsset(std::string_view path);
  void ForgetAssets() { _assets.clear(); }

 private:
  struct Source {
    std::filesystem::path File;
    std::string Text;
  };
  template <class T>
  using ByPath = std::map<std::string, T, std::less<>>;

  Json Compose(const std::string& path, size_t layer);

  ByPath<std::vector<Source>> _sources;
  ByPath<std::unique_ptr<Json>> _composed;
  ByPath<std::unique_ptr<Json>> _finished;
  ByPath<std::shared_ptr<const DataAsset>> _assets;
  int _depth = 0;
};

}  // namespace engine
