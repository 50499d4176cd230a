#pragma once

// A weapon or item that a character can hold in its hand's prop slot. While held its mesh takes an extra turn;
// let go, it stands turned across the play plane again.

#include "engine/ragdoll/prop_slot.h"

namespace world {
class MultiTouchDrag;
}

namespace cast {

class RangeWeapon;

class CustomProp : public engine::PuppetProp {
 public:
  void Describe(engine::Fields& fields) override;
  void StartStep() override;

  // The gun on the same object; none for props that are not guns.
  engine::Ref<cast::RangeWeapon> RangeWeapon;
  // The muzzle, which hand aiming points at the aim; the prop's own object unless set.
  engine::SceneObject& Origin() const { return _origin ? *_origin : Self(); }
  // Lets go of the hand that last took it, if that hand still lives.
  void Drop();

 protected:
  void PickedUp(engine::Puppet& puppet, int slot) override;
  void Dropped(engine::Puppet& puppet, int slot) override;

 private:
  // Given the prop's body back on drop, which the hand took while it held the prop.
  engine::Ref<world::MultiTouchDrag> _dragMultiTouch;
  engine::Vec3 _additionalRotation{};
  engine::Ref<engine::SceneObject> _origin;
  int _index = 0;
  engine::Ref<engine::Puppet> _lastPuppet;
};

}  // namespace cast
