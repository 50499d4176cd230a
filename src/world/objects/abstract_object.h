#pragma once

// The base of every sandbox object that is neither a character nor a weapon: the props and the enemy units. It is
// damageable, listed in the repository under its factory id, saveable, and moved by its drag behaviour.

#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "world/damage/damage_args.h"
#include "world/damage/health.h"
#include "world/repository/sandbox_repository.h"

namespace engine {
struct Collision;
}

namespace frame {
class IAudioService;
class IVFXFactory;
}  // namespace frame

namespace world {

class AbstractDraggable;
class IDraggable;

class AbstractObject : public engine::Component, public IDamagable, public IRepositoryEntity, public ISaveableEntity {
 public:
  void Describe(engine::Fields& fields) override;
  // The container's construct step: takes the services, then runs OnInject.
  void Inject(engine::Scope& scope) override;

  const std::string& NameKey() const override { return _nameKey; }
  void SetNameKey(std::string id) { _nameKey = std::move(id); }
  // While the object is alive and its component enabled.
  bool CanSave() const override;
  // The object's own health; a unit answers with its head's.
  virtual const IHealth& Health() const { return _health; }
  // The drag behaviour set in content; none when the object cannot be dragged.
  engine::Ref<AbstractDraggable> Draggable() const { return _draggable; }
  virtual engine::Ref<IDraggable> Drag() const;

  void GetDamage(DamageArgs& args) override = 0;
  world::HitScanBlocking HitScanBlocking() const override = 0;

  // Publishes Destroyed, so that the repository drops it; an object that was never injected publishes nothing.
  void DestroyStep() override;

 protected:
  // For subclasses, after the services have come.
  virtual void OnInject() {}
  // A collision faster than `speed` is a knock that breaks anything: a record of 999 from the object itself at the
  // first contact (its middle without one), as a hit by an object. None for a slower one.
  std::optional<DamageArgs> HardKnock(const engine::Collision& collision, float speed);

  world::Health _health;
  // From the scope that injected the object; empty in a scope without pools.
  engine::Ref<frame::IAudioService> _audioService;
  engine::Ref<frame::IVFXFactory> _vfxFactory;
  engine::Ref<AbstractDraggable> _draggable;
  bool _injected = false;

 private:
  std::string _nameKey;
};

}  // namespace world
