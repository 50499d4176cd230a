#pragma once

// The base of scene components of which a scene holds one, reached through Instance(): the decal painter is one.

#include <string>

#include "engine/core/log.h"
#include "engine/scene/component.h"

namespace frame {

using namespace engine;

namespace detail {
// The first active T in the scene, searched root by root.
Ref<Component> FindActive(bool (*isT)(const Component&));
std::string SingletonName(const std::type_info& type);
}  // namespace detail

// Derive as `class PaintLink : public Singleton<PaintLink>`. The instance is the first of its kind to wake, or the
// first active one that Instance() finds; it ends with its component, and the next call searches again.
template <class T>
class Singleton : public Component {
 public:
  // Logs an error and gives an empty handle when the scene has none.
  static Ref<T> Instance() {
    const Ref<T> found = Find();
    if (!found) LogError("Singleton of type {} not contains in scene", detail::SingletonName(typeid(T)));
    return found;
  }
  // The same without the error, for callers that play on in a scene without one.
  static Ref<T> Find() {
    if (_instance) return _instance;
    const Ref<Component> found =
        detail::FindActive([](const Component& c) -> bool { return dynamic_cast<const T*>(&c) != nullptr; });
    if (!found) return {};
    _instance = found.As<T>();
    static_cast<Singleton&>(*_instance).AwakeSingleton();
    return _instance;
  }
  static bool InstanceIsNotNull() { return bool(_instance); }

  // A derived class that has a create step of its own calls this one first.
  void CreateStep() override {
    if (!_instance) {
      _instance = static_cast<T*>(this);
      AwakeSingleton();
    } else if (_instance != this) {
      LogError("Dublicated singleton instance T ({})", Self().Path());
    }
  }

 protected:
  // Runs once, for the component that becomes the instance.
  virtual void AwakeSingleton() {}

 private:
  static inline Ref<T> _instance;
};

}  // namespace frame
