#pragma once

// What blades stick into. A Stabbable on a body's object hears each blade come in, reach full depth and leave, and
// measures its own velocity every physics step so that a blade that enters can be given it back (the collision's
// bounce is undone on both sides). A NotStabbable object never takes a blade.

#include <vector>

#include "combat/stabbing/stab_settings.h"
#include "engine/physics/collision.h"
#include "engine/reactive/signal.h"
#include "engine/scene/component.h"

namespace engine {
class Collider;
}

namespace cast {

class Stabber;
class Stabbable;

// One blade entering one target (none when the blade sticks into a plain object). The collision is the one that
// made the stab and lives only for the event.
struct StabArgs {
  engine::Ref<cast::Stabber> Stabber;
  engine::Ref<cast::Stabbable> Stabbable;
  const engine::Collision* Collision = nullptr;
  engine::Vec3 Point{};
  engine::Vec3 Normal{};
};

using StabEvent = engine::Signal<StabArgs>;
// The blade, then the target (empty when there is none).
using StabEvents = engine::Signal<engine::Ref<Stabber>, engine::Ref<Stabbable>>;

class NotStabbable final : public engine::Component {};

class Stabbable : public engine::Component {
 public:
  void Describe(engine::Fields& fields) override;
  void CreateStep() override;
  void EnableStep() override;
  void StartStep() override;
  void PhysicsStep() override;

  const StabbableSettings& Settings() const { return *_settings; }
  std::vector<engine::Ref<engine::Collider>>& Ignorecolliders() { return _ignorecolliders; }
  const std::vector<engine::Ref<Stabber>>& Stabbers() const { return _stabbers; }
  bool IsStabbed() const { return !_stabbers.empty(); }
  // Measured over the last physics step, m/s.
  engine::Vec3 Velocity() const { return _velocity; }

  const StabEvent& Stabbed() const { return _stabbed; }
  const StabEvents& UnStabbed() const { return _unStabbed; }
  const StabEvents& FullStabbed() const { return _fullStabbed; }

  // The blade calls these, in the order: its Stabbed, OnStabberEnter, the target's Stabbed; on the way out,
  // OnStabberExit (which tells UnStabbed), then the blade's UnStabbed.
  virtual void OnStabberEnter(Stabber& stabber, const engine::Collision& collision,
                              const engine::ContactPoint& contact);
  virtual void OnStabberExit(Stabber& stabber);
  virtual void OnFullStabReached(Stabber& stabber);
  // The non-trigger colliders of the body (or, without one, of the object and its active descendants).
  virtual void RefreshColliders();

 private:
  friend class Stabber;

  engine::Asset<StabbableSettings> _settings;
  std::vector<engine::Ref<engine::Collider>> _ignorecolliders;
  std::vector<engine::Ref<Stabber>> _stabbers;
  engine::Vec3 _velocity{};
  engine::Vec3 _previousPosition{};
  StabEvent _stabbed;
  StabEvents _unStabbed;
  StabEvents _fullStabbed;
};

}  // namespace cast
