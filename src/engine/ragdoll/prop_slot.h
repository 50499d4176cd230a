#pragma once

#include "engine/reactive/signal.h"
#include "engine/scene/component.h"

namespace engine {

class FixedJoint;
class Puppet;
class Rigidbody;

// Something a puppet can hold: a gun, a bat. It lies on the object of the prop's Rigidbody. Game props derive from
// it to hear when a slot takes or lets go of them.
class PuppetProp : public Component {
 public:
  Ref<Rigidbody> Body() const;
  // What is drawn, which the game may turn while the prop is held.
  Ref<SceneObject> MeshRoot() const { return _meshRoot; }
  // The point and turn that go into the hand; the prop's own object unless given.
  SceneObject& Grip() const { return _grip ? *_grip : Self(); }
  // The puppet that holds it now, if any.
  Ref<Puppet> Holder() const { return _holder; }

  void Describe(Fields& fields) override;

 protected:
  friend class PropSlot;
  // After the prop is fixed in the slot `slot` of the puppet, and after it has let go.
  virtual void PickedUp(Puppet&, int /*slot*/) {}
  virtual void Dropped(Puppet&, int /*slot*/) {}

 private:
  Ref<SceneObject> _meshRoot;
  Ref<SceneObject> _grip;
  Ref<Puppet> _holder;
};

// A hand's hold on a prop: put it on an object under the hand's body, posed where the grip should sit. Asking for
// a prop fixes it there at the next physics step, without gravity and without touching its holder; asking for none
// lets it go and tells of it.
class PropSlot final : public Component {
 public:
  int Index() const { return _index; }
  Ref<Puppet> Owner() const { return _puppet; }
  Ref<PuppetProp> RequestedProp() const { return _requested; }
  void SetRequestedProp(Ref<PuppetProp> prop) { _requested = prop; }
  // What the hand really holds.
  Ref<PuppetProp> ActiveProp() const { return _active; }
  // After a prop has been let go, whoever asked.
  const Signal<PuppetProp&>& Dropped() const { return _dropped; }

  void PhysicsStep() override;
  void DisableStep() override;

 private:
  friend class Puppet;

  void Take(PuppetProp& prop);
  void Release();
  void IgnoreHolder(PuppetProp& prop, bool ignore);

  Ref<Puppet> _puppet;
  int _index = 0;
  Ref<PuppetProp> _requested;
  Ref<PuppetProp> _active;
  Ref<FixedJoint> _joint;
  Signal<PuppetProp&> _dropped;
};

}  // namespace engine
