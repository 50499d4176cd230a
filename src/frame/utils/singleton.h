#pragma once

// The base of scene components of which a scope holds one, as the decal painter is: the scope's root registers the
// first active one in its tree, so that whatever the scope injects finds it there.
//
//   void Grenade::Inject(Scope& scope) { _paint = scope.Find<PaintLink>(); }

#include <string>

#include "engine/container/scope_root.h"
#include "engine/core/log.h"

namespace frame {

using namespace engine;

namespace detail {
std::string SingletonName(const std::type_info& type);
}  // namespace detail

// Derive as `class PaintLink : public Singleton<PaintLink>`. A second one in the same tree is told of and stays
// unused; one made after its scope was built is never found.
template <class T>
class Singleton : public Component, public ScopeOffer {
 public:
  // The scope's T; logs an error and gives an empty handle when it has none.
  static Ref<T> Instance(Scope& scope) {
    const Ref<T> found = scope.Find<T>();
    if (!found) LogError("Singleton of type {} not contains in scene", detail::SingletonName(typeid(T)));
    return found;
  }

  const std::type_info& OfferedAs() const final { return typeid(T); }
  Ref<Object> Offered() final { return static_cast<T*>(this); }
  void Chosen() final { AwakeSingleton(); }
  void PassedOver() final { LogError("Dublicated singleton instance T ({})", Self().Path()); }

 protected:
  // Runs once, for the component that becomes its scope's.
  virtual void AwakeSingleton() {}
};

}  // namespace frame
