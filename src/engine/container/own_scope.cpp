/*
 * Ties a private scope to the steps of its component: create fills it and makes the services,
 * start runs them, and disable or destroy disposes it, whichever comes first.
 */
#include "engine/container/own_scope.h"

#include "engine/container/scope_builder.h"
#include "engine/reactive/message_bus.h"

namespace engine {

OwnScope::OwnScope() = default;
OwnScope::~OwnScope() = default;

void OwnScope::CreateStep() {
  _scope = std::make_unique<Scope>();
  ScopeBuilder builder(*_scope);
  builder.AddInstance(&Bus());
  builder.AddInstance(this);
  // Registered last, so what Install adds wins over the two above.
  Install(builder);
  _scope->MakeServices();
}

void OwnScope::StartStep() {
  if (!_scope->IsDisposed()) _scope->StartServices();
}

void OwnScope::DisableStep() { _scope->Dispose(); }

// One that was never switched on is disposed here.
void OwnScope::DestroyStep() { _scope->Dispose(); }

}  // namespace engine
