#pragma once

// The tripwire mine: it sticks where it is dropped, shows its wires once let go, and anything that enters one of its
// zones turns the wires red and sets it off a quarter of a second later. Removing it in that quarter defuses it.

#include <vector>

#include "combat/weapons/explosion_weapon.h"

namespace engine {
class Shape;
}

namespace cast {

class Snap;

// A trigger volume that tells its mine of whatever moving thing enters it. The ground and the mine's own colliders
// never count.
class TripZone final : public Component, public engine::ITriggerListener {
 public:
  void TriggerEnter(engine::Collider& other) override;
  const Signal<>& Entered() const { return _entered; }

 private:
  Signal<> _entered;
};

class Claymore final : public ExplosionWeapon {
 public:
  static constexpr float kTripDelay = 0.25f;

  void Describe(Fields& fields) override;
  void StartStep() override;

  bool IsTripped() const { return _tripped; }
  bool WiresShown() const;

 protected:
  bool ExplodesOnImpact() const override { return false; }

 private:
  void ShowWires();
  void Trip();

  Ref<Snap> _snap;
  std::vector<Ref<TripZone>> _triggerZones;
  std::vector<Ref<engine::Shape>> _lasers;
  engine::Color _green;
  engine::Color _red;
  bool _tripped = false;
  Lifetime _subscriptions;
};

}  // namespace cast
