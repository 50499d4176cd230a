#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class SceneObject;

// An entry point of a scope. Each phase runs for every service, in registration order, before the next begins.
// Its subscriptions, tasks and tweens end just before Dispose. Once started, the world ticks it: FixedTick in
// Phase::Physics, Tick in Phase::Frame, LateTick in Phase::Late and PostLateTick in Phase::PostLate, which comes
// after every late step and late tick of the frame and after the cameras have moved.
class Service : public Object {
 public:
  virtual void Initialize() {}
  // Asynchronous start-up is a task that is Run from here.
  virtual void Start() {}
  virtual void PostStart() {}
  virtual void Tick() {}
  virtual void FixedTick() {}
  virtual void LateTick() {}
  // What follows something on screen goes here: it sees the frame's final poses and camera.
  virtual void PostLateTick() {}
  virtual void Dispose() {}
};

// Hands out the singletons that installers registered in it or in the scopes above it; see scope_builder.h.
// Services take theirs as constructor references. Components, and services that need each other, take theirs as Refs:
//
//   void Lamp::Inject(Scope& scope) { scope.Fill(_audioService, _settings); }
class Scope final : public Object {
 public:
  explicit Scope(Ref<Scope> parent = {}) : _parent(parent) {}
  ~Scope() override;

  // The latest registration of T in the nearest scope that has one, made on first use; empty when there is none.
  template <class T>
  Ref<T> Find() {
    return dynamic_cast<T*>(Resolve(KeyOf<T>()));
  }
  // The same, but throws when there is none.
  template <class T>
  T& Get() {
    const Ref<T> found = Find<T>();
    if (!found) ThrowUnregistered(typeid(T));
    return *found;
  }
  template <class... T>
  void Fill(Ref<T>&... wanted) {
    ((wanted = &Get<T>()), ...);
  }
  // Every T registered in this scope itself, in registration order.
  template <class T>
  std::vector<Ref<T>> All() {
    std::vector<Ref<T>> all;
    for (Object* object : ResolveAll(KeyOf<T>())) all.push_back(dynamic_cast<T*>(object));
    return all;
  }

  // Calls Inject on every component of the object and its descendants.
  void InjectTree(const SceneObject& root);

  // Runs the build callbacks, then takes the services through their phases up to PostStart: MakeServices, then
  // StartServices.
  void Build();
  // Runs the build callbacks, makes the services and runs every Initialize.
  void MakeServices();
  // Runs every Start, the start steps of what those spawned, then every PostStart; the ticks follow from then on.
  void StartServices();
  // Disposes the services, in registration order, once. They stay in memory until the scope is destroyed.
  void Dispose();
  bool IsDisposed() const { return _disposed; }

 private:
  friend class ScopeBuilder;

  struct Key {
    std::type_index Type;
    bool (*Fits)(Object&);
  };

  struct Registration {
    std::vector<std::type_index> Types;
    std::function<std::unique_ptr<Object>(Scope&)> Make;
    Ref<Object> Instance;
    bool IsService = false;
    bool IsBeingMade = false;

    bool Offers(const Key& key) const;
  };

  template <class T>
  static Key KeyOf() {
    return {typeid(T), [](Object& object) { return dynamic_cast<T*>(&object) != nullptr; }};
  }

  [[noreturn]] static void ThrowUnregistered(const std::type_info& type);
  Object* Resolve(const Key& key);
  std::vector<Object*> ResolveAll(const Key& key);
  Object* Realize(Registration& registration);
  void RunPhase(void (Service::*phase)());

  Ref<Scope> _parent;
  std::vector<std::unique_ptr<Registration>> _registrations;
  std::vector<std::function<void(Scope&)>> _buildCallbacks;
  std::vector<std::shared_ptr<const void>> _keptAssets;
  std::vector<std::unique_ptr<Object>> _made;
  std::vector<Service*> _services;
  bool _disposed = false;
};

}  // namespace engine
