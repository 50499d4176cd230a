#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {

// Read-only data that is loaded once and shared: a tuning table, a clip, a catalogue entry.
class DataAsset : public Object {
 public:
  // The file's path, and the last piece of it. An asset written in place has those of the file that holds it.
  std::string AssetName() const { return _path.substr(_path.rfind('/') + 1); }
  void SetAssetPath(std::string_view path) { _path = path; }

 private:
  std::string _path;
};

// In content: the path of its file, or the asset itself written in place. T may be an interface of the asset.
template <class T>
using Asset = std::shared_ptr<const T>;

Asset<DataAsset> LoadAnyAsset(std::string_view path);
[[noreturn]] void ThrowWrongAsset(std::string_view path, const std::type_info& wanted);

// Throws ContentError when the file is missing, broken or of another class.
template <class T>
Asset<T> LoadAsset(std::string_view path) {
  Asset<T> asset = std::dynamic_pointer_cast<const T>(LoadAnyAsset(path));
  if (!asset) ThrowWrongAsset(path, typeid(T));
  return asset;
}

}  // namespace engine
