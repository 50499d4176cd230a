#pragma once

// The base of every weapon item, as far as the sandbox leans on it: damageable, listed in the repository under its
// factory id, saved, and moved by its drag behaviour.

#include <string>

#include "engine/scene/component.h"
#include "world/damage/damage_args.h"
#include "world/repository/sandbox_repository.h"

namespace world {
class AbstractDraggable;
}

namespace cast {

class Weapon : public engine::Component,
               public world::IDamagable,
               public world::IRepositoryEntity,
               public world::ISaveableEntity {
 public:
  void Describe(engine::Fields& fields) override;

  const std::string& NameKey() const override { return _nameKey; }
  void SetNameKey(std::string id) { _nameKey = std::move(id); }
  // Alive, enabled, not blocked from dragging and not kept out of saves.
  bool CanSave() const override;
  bool ForceBlockSave = false;
  // The drag behaviour set in content.
  engine::Ref<world::AbstractDraggable> Drag() const { return _drag; }
  virtual bool IsPaintable() const { return false; }
  virtual void EnablePaint() {}

  // A weapon leaves the repository when it is destroyed.
  void DestroyStep() override;

 protected:
  engine::Ref<world::AbstractDraggable> _drag;

 private:
  std::string _nameKey;
};

}  // namespace cast
