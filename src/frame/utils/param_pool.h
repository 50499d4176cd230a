#pragma once

// Copies of one template kept under a holder and used again: the effect pools, the survival mode's projectiles.

#include <functional>
#include <string>
#include <variant>

#include "engine/scene/component.h"
#include "engine/scene/template_pool.h"

namespace frame {

using namespace engine;

// T is the component on the template's root that callers work with. `Data` travels with the pool: an effect pool
// carries its ParticleData. Taking enables a copy and places it; what else a take or a return means is the caller's.
template <class T, class TData = std::monostate>
class ParamPool {
 public:
  static constexpr int kDefaultCapacity = 10;
  static constexpr int kMaxSize = 10000;

  // Each new copy is named as its template and told to `onCreate`, which must be given.
  ParamPool(Template object, Ref<SceneObject> holder,
            std::function<void(T&)> onCreate) requires std::is_same_v<TData, std::monostate>
      : _pool(object, holder, Named(object, std::move(onCreate)), kMaxSize) {}
  ParamPool(Template object, TData data, Ref<SceneObject> holder)
      : Data(std::move(data)), _pool(std::move(object), holder, {}, kMaxSize) {}

  // A kept copy, or a new one. Throws std::logic_error when the template has no T on its root.
  Ref<T> Get(const Placement& placement = {}) { return _pool.template Take<T>(placement); }
  // Throws std::logic_error for a copy already given back; forgets one that is gone.
  void Release(const Ref<T>& element) {
    if (element) _pool.Return(&element->Self());
  }
  void Prewarm(int count) { _pool.Prewarm(count); }
  // Copies out of the pool and still alive.
  int CountActive() const { return _pool.OutCount(); }
  int CountInactive() const { return _pool.KeptCount(); }
  TemplatePool& ObjectPool() { return _pool; }

  const TData Data;

 private:
  static std::function<void(SceneObject&)> Named(const Template& object, std::function<void(T&)> onCreate) {
    if (!onCreate) throw std::invalid_argument("a pool of " + object.Path() + " needs its creation callback");
    std::string name = object.Path().substr(object.Path().rfind('/') + 1);
    return [name = std::move(name), onCreate = std::move(onCreate)](SceneObject& copy) {
      copy.SetName(name);
      if (const Ref<T> element = copy.Get<T>()) onCreate(*element);
    };
  }

  TemplatePool _pool;
};

}  // namespace frame
