/*
 * Resolves objects by type, building each registered singleton on first request, and drives the
 * services through their phases. A request goes through this scope's registrations and then the
 * parent's; making one object may recursively make those its constructor needs. MakeServices must
 * come before StartServices, because it fills the list that the phases run over. Disposing empties
 * that list, while the objects themselves live on until the destructor.
 */
#include "engine/container/scope.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/names.h"
#include "engine/scene/scene_graph.h"

namespace engine {

Scope::~Scope() {
  // Newest first, so that each object dies before those it was constructed with.
  for (const auto& made : _made) made->EndActivities();
  while (!_made.empty()) _made.pop_back();
}

bool Scope::Registration::Offers(const Key& key) const {
  // A ready instance answers to any class it can be cast to; a made one only to the types it was
  // registered under, since no object may exist yet to test.
  if (!Make) return Instance && key.Fits(*Instance);
  return std::find(Types.begin(), Types.end(), key.Type) != Types.end();
}

void Scope::ThrowUnregistered(const std::type_info& type) {
  throw std::logic_error("nothing is registered as " + TypeName(type));
}

Object* Scope::Resolve(const Key& key) {
  if (key.Type == typeid(Scope)) return this;
  // Backwards, so that a later registration of a type hides an earlier one.
  for (size_t i = _registrations.size(); i-- > 0;) {
    if (_registrations[i]->Offers(key)) return Realize(*_registrations[i]);
  }
  return _parent ? _parent->Resolve(key) : nullptr;
}

std::vector<Object*> Scope::ResolveAll(const Key& key) {
  std::vector<Object*> all;
  for (const auto& registration : _registrations) {
    if (registration->Offers(key)) all.push_back(Realize(*registration));
  }
  return all;
}

Object* Scope::Realize(Registration& registration) {
  if (registration.Instance) return registration.Instance.Get();
  // The flag stays set, so a constructor that asks for its own type, even through others, throws
  // here instead of recursing, and so does a retry after a failed construction.
  if (std::exchange(registration.IsBeingMade, true)) {
    throw std::logic_error(std::string("could not be constructed, or needs itself to be: ") +
                           registration.Types.front().name());
  }
  std::unique_ptr<Object> made = registration.Make(*this);
  // Whatever the constructor asked for was added during Make, so dependencies stand before their
  // users in _made.
  Object* object = _made.emplace_back(std::move(made)).get();
  // Set before Inject, so two services that fill Refs to each other find the finished object.
  registration.Instance = object;
  object->Inject(*this);
  return object;
}

void Scope::InjectTree(const SceneObject& root) {
  for (const Ref<Component>& component : root.ComponentsInChildren()) {
    Guarded(component.Get(), [&] { component->Inject(*this); });
  }
}

void Scope::Build() {
  MakeServices();
  StartServices();
}

void Scope::MakeServices() {
  for (const auto& callback : std::exchange(_buildCallbacks, {})) Guarded(this, [&] { callback(*this); });
  for (const auto& registration : _registrations) {
    if (!registration->IsService) continue;
    Guarded(this, [&] { _services.push_back(static_cast<Service*>(Realize(*registration))); });
  }
  RunPhase(&Service::Initialize);
}

void Scope::StartServices() {
  RunPhase(&Service::Start);
  World::Current().Graph().RunStartSteps();
  RunPhase(&Service::PostStart);
  // A start that disposed the scope leaves nothing to tick.
  if (_disposed) return;
  OnPhase(Phase::Physics).Subscribe(*this, [this] { RunPhase(&Service::FixedTick); });
  OnPhase(Phase::Frame).Subscribe(*this, [this] { RunPhase(&Service::Tick); });
  OnPhase(Phase::Late).Subscribe(*this, [this] { RunPhase(&Service::LateTick); });
  OnPhase(Phase::PostLate).Subscribe(*this, [this] { RunPhase(&Service::PostLateTick); });
}

void Scope::Dispose() {
  // Marked first, so a service that calls back into Dispose returns at once.
  if (std::exchange(_disposed, true)) return;
  EndActivities();
  for (const auto& made : _made) made->EndActivities();
  RunPhase(&Service::Dispose);
  _services.clear();
}

void Scope::RunPhase(void (Service::*phase)()) {
  // By index: a service may dispose the scope (its object switched off, say) in the middle of a phase.
  for (size_t i = 0; i < _services.size(); ++i) {
    // Copied out, because the call may clear _services; the object is still owned by _made.
    Service* service = _services[i];
    Guarded(service, [&] { (service->*phase)(); });
  }
}

}  // namespace engine
