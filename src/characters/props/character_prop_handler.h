#pragma once

// The hand of a character: it holds at most one prop in its puppet's prop slot. A trigger at the hand picks up a
// prop that touches it, the sandbox may hand it a dropped one, and the drop action and death let go of it, throwing
// it forward. The frail human lets go as soon as it moves, and takes nothing while moving or legless.

#include "engine/physics/collision.h"
#include "engine/reactive/signal.h"
#include "engine/scene/component.h"

namespace engine {
class Collider;
class PropSlot;
class PuppetProp;
}  // namespace engine

namespace cast {

class Character;
class CustomProp;

class CharacterPropHandler : public engine::Component, public engine::ITriggerListener {
 public:
  // The throw given to a released prop, along the character's facing (Ns).
  static constexpr float kReleaseImpulse = 30;

  void Describe(engine::Fields& fields) override;
  void CreateStep() override;
  void DisableStep() override;
  void DestroyStep() override;
  void TriggerEnter(engine::Collider& other) override { OnWeaponTriggerEnter(other); }

  virtual void OnWeaponTriggerEnter(engine::Collider& other);
  // Refused for no prop, while the owner cannot pick up, and while the hand already holds something.
  bool PickUp(engine::Ref<CustomProp> prop);
  void ForcePickUp(engine::Ref<CustomProp> prop);
  // The hand lets go; its trigger rests for a second of real time so the prop is not taken straight back.
  void Drop();
  void ReleaseProp();
  // The slot let go, whoever asked it to.
  void OnDropProp() { ReleaseProp(); }

  // What the slot really holds, not what was asked of it.
  bool IsPickedUp() const;
  engine::Ref<CustomProp> Prop() const { return _prop; }
  const engine::Signal<CustomProp&>& OnPickup() const { return _onPickup; }
  const engine::Signal<CustomProp&>& OnDrop() const { return _onDrop; }

 protected:
  engine::Ref<Character> _character;

 private:
  void Take(CustomProp& prop);

  engine::Ref<engine::PropSlot> _propMuscle;
  engine::Ref<engine::Collider> _trigger;
  engine::Ref<CustomProp> _prop;
  engine::Signal<CustomProp&> _onPickup;
  engine::Signal<CustomProp&> _onDrop;
  bool _hearsTrigger = true;
  engine::Lifetime _slotSubscription;
};

class WussPropHandler final : public CharacterPropHandler {
 public:
  void StartStep() override;
  void DisableStep() override;
  void OnWeaponTriggerEnter(engine::Collider& other) override;

 private:
  engine::Lifetime _disposable;
};

}  // namespace cast
