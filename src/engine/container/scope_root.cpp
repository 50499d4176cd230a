/*
 * Opens a scope for a project or a scene when its component starts, and closes it when that is
 * destroyed. The scope is filled with the message bus, then what the tree offers, then the
 * installers' registrations, so an installer can override an offer of the same type.
 */
#include "engine/container/scope_root.h"

#include <algorithm>
#include <typeindex>

#include "engine/container/scope_builder.h"
#include "engine/content/fields.h"
#include "engine/reactive/message_bus.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

struct OpenScopes : Object {
  Ref<Scope> Project;
  Ref<Scope> Scene;
};

}  // namespace

REGISTER_TYPE(ScopeRoot);

ScopeRoot::ScopeRoot() = default;
ScopeRoot::~ScopeRoot() = default;

void ScopeRoot::Describe(Fields& fields) {
  fields("project", _isProject);
  fields("installers", _installers);
}

void ScopeRoot::CreateStep() {
  if (_isProject) Self().KeepAcrossScenes();
}

void ScopeRoot::StartStep() {
  OpenScopes& open = SystemOf<OpenScopes>();
  // The parent is read before the slot is replaced, so a scene's lookups fall back on the open
  // project scope.
  _scope = std::make_unique<Scope>(open.Project);
  (_isProject ? open.Project : open.Scene) = _scope.get();

  ScopeBuilder builder(*_scope);
  builder.AddInstance(&Bus());
  OfferTree(builder);
  for (const auto& installer : _installers) installer->Install(builder);
  // Deferred until all is registered, yet still ahead of every Initialize.
  builder.OnBuilt([this](Scope& scope) { scope.InjectTree(Self()); });
  _scope->Build();
}

void ScopeRoot::OfferTree(ScopeBuilder& builder) {
  std::vector<std::type_index> offered;
  for (const Ref<Component>& component : Self().ComponentsInChildren()) {
    auto* offer = dynamic_cast<ScopeOffer*>(component.Get());
    if (!offer || !component->Self().IsActive()) continue;
    // The first active offer of a type wins.
    if (std::ranges::find(offered, std::type_index(offer->OfferedAs())) != offered.end()) {
      offer->PassedOver();
      continue;
    }
    offered.emplace_back(offer->OfferedAs());
    builder.AddInstance(offer->Offered());
    offer->Chosen();
  }
}

void ScopeRoot::DestroyStep() {
  // Null if the start step never ran.
  if (_scope) _scope->Dispose();
}

}  // namespace engine
