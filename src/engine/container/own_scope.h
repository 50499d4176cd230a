#pragma once

#include <memory>

#include "engine/container/scope.h"
#include "engine/scene/component.h"

namespace engine {

class ScopeBuilder;

// A scope of an object's own, for a hero whose parts find one another in it. It is no child of the scene's scope:
// what the object needs from the scene reaches its components when the scene injects them, after this is built.
//
//   class Hero : public OwnScope {
//    public:
//     void CreateStep() override {
//       OwnScope::CreateStep();  // a step overridden here calls OwnScope's first
//       _steering = &Container().Get<Steering>();
//     }
//     void Inject(Scope& scene) override { scene.Fill(_audioService); }
//
//    protected:
//     void Install(ScopeBuilder& builder) override { builder.Add<Steering, ISteering>(); }
//   };
//
// The create step installs, makes the services and runs their Initialize; the scene's injection follows; the start
// step runs their Start and PostStart, and from then on the world ticks them as it ticks the scene's. Switching the
// object off or destroying it disposes the scope, once: a hero that comes back is made afresh.
class OwnScope : public Component {
 public:
  OwnScope();
  ~OwnScope() override;

  // The object's own scope, from the create step on. It stays readable once disposed.
  Scope& Container() const { return *_scope; }

  void CreateStep() override;
  void StartStep() override;
  void DisableStep() override;
  void DestroyStep() override;

 protected:
  // Registers the object's services. The component itself, under every class it has, and the message bus are in
  // already.
  virtual void Install(ScopeBuilder& builder) = 0;

 private:
  std::unique_ptr<Scope> _scope;
};

}  // namespace engine
