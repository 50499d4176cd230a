#include "frame/utils/singleton.h"

#include "engine/core/names.h"
#include "engine/scene/scene_graph.h"

namespace frame::detail {

Ref<Component> FindActive(bool (*isT)(const Component&)) {
  for (SceneObject* root : World::Current().Graph().Roots()) {
    for (const Ref<Component>& component : root->ComponentsInChildren()) {
      if (isT(*component) && component->Self().IsActive()) return component;
    }
  }
  return {};
}

std::string SingletonName(const std::type_info& type) { return TypeName(type); }

}  // namespace frame::detail
