#pragma once

// The plunger: a rubber cup on a wooden stick. Thrown cup first at a tagged surface it sticks there and pumps; on a
// person it rides the bone it struck, and a unit it lands on learns of it (a hopper keeps its head in). A drag
// pulls it off again. Nothing hurts it.

#include "combat/weapons/snap.h"
#include "world/objects/abstract_object.h"

namespace engine {
class Animator;
}

namespace cast {
class ISnapable;
}

namespace sandbox {

using namespace engine;

// The sticking head: sits on top of what it struck rather than at the contact, and pumps while it holds.
class PlungerSnap final : public cast::Snap {
 public:
  // Where the head sits in the space of the collider it struck.
  static constexpr Vec3 kSeat{-0.15f, 0.53f, 0};

  void Describe(Fields& fields) override;
  void DestroyStep() override;
  // The receiver it holds on to; none while free or stuck to a person.
  Ref<cast::ISnapable> Receiver() const { return _lastSnap; }

 protected:
  void OnDetach() override;
  void SnapToDefault(const Collision& col) override;

 private:
  Ref<Animator> _animator;
  Ref<cast::ISnapable> _lastSnap;
};

class Plunger final : public world::AbstractObject {
 public:
  void Describe(Fields& fields) override;
  void StartStep() override;

  void GetDamage(world::DamageArgs&) override {}
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Weak; }
  Ref<PlungerSnap> Head() const { return _plungerSnap; }

 private:
  Ref<PlungerSnap> _plungerSnap;
};

}  // namespace sandbox
