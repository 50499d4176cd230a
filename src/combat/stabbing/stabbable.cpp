/*
 * Keeps the blades stuck in a target, measures the target's velocity from its change of position,
 * and gathers the colliders a stab must ignore. The blade drives the enter, full-stab and exit
 * handlers, while each physics step also drops blades that are gone or disabled, without a signal.
 */
#include "combat/stabbing/stabbable.h"

#include "combat/stabbing/stabber.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"

namespace cast {

using namespace engine;

REGISTER_TYPE(NotStabbable);
REGISTER_TYPE(Stabbable);

void Stabbable::Describe(Fields& fields) {
  fields("Settings", _settings);
  fields("Ignorecolliders", _ignorecolliders);
}

void Stabbable::CreateStep() {
  if (!_settings) _settings = std::make_shared<StabbableSettings>();
}

void Stabbable::EnableStep() {
  // Measured from here, so the first step's velocity is not the distance from the origin.
  _previousPosition = Self().Position();
  _velocity = {};
}

void Stabbable::StartStep() {
  // A list given in the data is kept as it is.
  if (_ignorecolliders.empty()) RefreshColliders();
}

void Stabbable::PhysicsStep() {
  std::erase_if(_stabbers, [](const Ref<Stabber>& stabber) { return !stabber || !stabber->IsActiveAndEnabled(); });
  const float step = Time().PhysicsStep();
  const Vec3 position = Self().Position();
  if (step > 0) _velocity = (position - _previousPosition) / step;
  _previousPosition = position;
}

void Stabbable::OnStabberEnter(Stabber& stabber, const Collision&, const ContactPoint&) {
  _stabbers.push_back(&stabber);
}

void Stabbable::OnStabberExit(Stabber& stabber) {
  // The blade leaves the list before the signal, so listeners already see IsStabbed() without it.
  std::erase_if(_stabbers, [&](const Ref<Stabber>& held) { return !held || held.Get() == &stabber; });
  _unStabbed.Emit(&stabber, this);
}

void Stabbable::OnFullStabReached(Stabber& stabber) { _fullStabbed.Emit(&stabber, this); }

void Stabbable::RefreshColliders() {
  _ignorecolliders.clear();
  if (const Ref<Rigidbody> body = Self().Get<Rigidbody>()) {
    // The walk stops at children with a body of their own, so their colliders stay solid to the
    // blade.
    for (const Ref<Collider>& collider : Stabber::GetColliders(body.Get(), Self())) {
      if (!collider->IsTrigger()) _ignorecolliders.push_back(collider);
    }
    return;
  }
  for (const Ref<Collider>& collider : Self().GetAllInChildren<Collider>()) {
    if (!collider->IsTrigger() && collider->Self().IsActive()) _ignorecolliders.push_back(collider);
  }
}

}  // namespace cast
