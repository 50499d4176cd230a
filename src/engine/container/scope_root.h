#pragma once

#include <typeinfo>

#include "engine/container/scope.h"
#include "engine/scene/component.h"

namespace engine {

class Installer;
class ScopeBuilder;

// A component that the scope of its tree hands out to the rest of that tree, as the decal painter is: the ScopeRoot
// registers the first active one of each kind before its installers run, and tells any other that it was passed over.
class ScopeOffer {
 public:
  virtual ~ScopeOffer() = default;
  // The kind of which the scope holds one.
  virtual const std::type_info& OfferedAs() const = 0;
  virtual Ref<Object> Offered() = 0;
  virtual void Chosen() {}
  virtual void PassedOver() {}
};

// Builds a scope from its installers, injects the tree it stands on, and disposes the scope when destroyed. Put it
// first on a scene's root. With "project" set its object outlives scenes, and later scopes are its children.
class ScopeRoot final : public Component {
 public:
  ScopeRoot();
  ~ScopeRoot() override;

  // The scope built here, from the start step on; empty before.
  Ref<Scope> Container() const { return _scope.get(); }

  void Describe(Fields& fields) override;
  void CreateStep() override;
  void StartStep() override;
  void DestroyStep() override;

 private:
  void OfferTree(ScopeBuilder& builder);

  bool _isProject = false;
  std::vector<std::unique_ptr<Installer>> _installers;
  std::unique_ptr<Scope> _scope;
};

}  // namespace engine
