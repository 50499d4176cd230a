#pragma once

#include "engine/container/scope.h"
#include "engine/scene/component.h"

namespace engine {

class Installer;

// Builds a scope from its installers, injects the tree it stands on, and disposes the scope when destroyed. Put it
// first on a scene's root. With "project" set its object outlives scenes, and later scopes are its children.
class ScopeRoot final : public Component {
 public:
  ScopeRoot();
  ~ScopeRoot() override;

  // The scene's scope, or else the project's; empty before either is built. For tools and tests.
  static Ref<Scope> Innermost();

  void Describe(Fields& fields) override;
  void CreateStep() override;
  void StartStep() override;
  void DestroyStep() override;

 private:
  bool _isProject = false;
  std::vector<std::unique_ptr<Installer>> _installers;
  std::unique_ptr<Scope> _scope;
};

}  // namespace engine
