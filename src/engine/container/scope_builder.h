#pragma once

#include "engine/container/scope.h"

namespace engine {

// What an installer fills a scope through. Everything is a singleton of its scope.
class ScopeBuilder {
 public:
  explicit ScopeBuilder(Scope& scope) : _scope(scope) {}

  // Registers T as itself and as `Interfaces`. Its constructor is called with `given` first and then a reference
  // from the scope for each further parameter; Inject follows. A Service is made when the scope is built and takes
  // part in the phases; anything else is made on first use.
  template <class T, class... Interfaces, class... Given>
  void Add(Given... given) {
    static_assert((std::is_base_of_v<Object, T> && ... && std::is_base_of_v<Interfaces, T>));
    Scope::Registration& registration = Register();
    registration.Types = {typeid(T), typeid(Interfaces)...};
    registration.IsService = std::is_base_of_v<Service, T>;
    registration.Make = [given...](Scope& scope) { return Construct<T>(scope, given...); };
  }

  // Registers something that already exists under every class and interface it has. It is not injected into.
  void AddInstance(Ref<Object> instance) { Register().Instance = instance; }
  // The same for a data asset, which the scope keeps alive. Ask for it as const.
  template <class T>
  void AddAsset(std::shared_ptr<const T> asset) {
    AddInstance(const_cast<Object*>(&dynamic_cast<const Object&>(*asset)));
    _scope._keptAssets.push_back(std::move(asset));
  }

  // Runs once everything is registered, before the first phase.
  void OnBuilt(std::function<void(Scope&)> callback) { _scope._buildCallbacks.push_back(std::move(callback)); }

 private:
  static constexpr size_t kMaxParameters = 16;

  // Turns into whichever reference the constructor of Owner asks for.
  template <class Owner>
  struct Dependency {
    template <class T>
    requires(std::is_polymorphic_v<T> && !std::is_same_v<std::remove_const_t<T>, Owner>) operator T&() const {
      return From.Get<T>();
    }

    Scope& From;
  };

  template <class T, class... Arguments>
  static std::unique_ptr<Object> Construct(Scope& scope, const Arguments&... arguments) {
    if constexpr (std::is_constructible_v<T, const Arguments&...>) {
      return std::unique_ptr<Object>(new T(arguments...));
    } else if constexpr (sizeof...(Arguments) < kMaxParameters) {
      return Construct<T>(scope, arguments..., Dependency<T>{scope});
    } else {
      static_assert(sizeof(T) == 0, "T must be concrete and take the given values, then references to complete types");
    }
  }

  Scope::Registration& Register() {
    return *_scope._registrations.emplace_back(std::make_unique<Scope::Registration>());
  }

  Scope& _scope;
};

// Fills a scope. Content lists installers in a ScopeRoot, and sets their fields there.
class Installer : public Object {
 public:
  virtual void Install(ScopeBuilder& builder) = 0;
};

}  // namespace engine
