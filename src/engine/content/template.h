#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"

namespace engine {

// Where a copy goes. A position or rotation is in world space; without one, the template's own is kept as the local.
struct Placement {
  std::optional<Vec3> Position{};
  std::optional<Quat> Rotation{};
  Ref<SceneObject> Parent{};
};

// A content file that describes a tree of objects. In content: its path. A default-made one is false.
class Template {
 public:
  Template() = default;
  // Throws ContentError when the file is missing or malformed.
  explicit Template(std::string path);

  explicit operator bool() const { return !_path.empty(); }
  const std::string& Path() const { return _path; }
  bool operator==(const Template&) const = default;

  // Makes every object, reads and links every field, then runs the create and enable steps, parents first.
  // Throws ContentError, and leaves nothing behind, when the file breaks a rule.
  Ref<SceneObject> Instantiate(const Placement& placement = {}) const;
  // The same, giving the T on the root; throws when there is none.
  template <class T>
  Ref<T> Instantiate(const Placement& placement = {}) const {
    const Ref<SceneObject> root = Instantiate(placement);
    const Ref<T> component = root->Get<T>();
    if (!component) RefuseCopy(*root, typeid(T));
    return component;
  }
  // A copy to look at and then destroy: its fields are read and linked, but none of its steps ever run.
  Ref<SceneObject> InstantiateInert() const;

 private:
  [[noreturn]] void RefuseCopy(SceneObject& root, const std::type_info& missing) const;

  std::string _path;
};

}  // namespace engine
