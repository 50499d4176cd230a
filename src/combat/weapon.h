#pragma once

// The base of every weapon item of the sandbox: guns, launchers, explosives, blades. A weapon can itself be shot,
// burnt or blown up, is selected with a double tap, and is listed in the sandbox's repository and saved by the
// factory id it was made under.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "world/damage/health.h"
#include "world/prelude.h"
#include "world/repository/sandbox_repository.h"
#include "world/selection/selectable.h"
#include "world/selection/shooting_line.h"

namespace engine {
class Collider;
class SoundClip;
}  // namespace engine

namespace world {
class AbstractDraggable;
class PaintLink;
}  // namespace world

namespace frame {
class IAudioService;
class IVFXFactory;
}  // namespace frame

namespace cast {

class Weapon : public Component,
               public IDamagable,
               public ISelectable,
               public IRepositoryEntity,
               public ISaveableEntity {
 public:
  void Describe(Fields& fields) override;
  void Inject(Scope& scope) override;
  void EnableStep() override;
  void DisableStep() override;
  // A weapon leaves the repository when it is destroyed.
  void DestroyStep() override;

  // Shows and plays the hit where a shot lands, then hands the record to the weapon's own health.
  void GetDamage(DamageArgs& args) override;
  world::HitScanBlocking HitScanBlocking() const override { return _hitScanBlocking; }
  std::optional<ActionList> SelectableActions() override { return GetActions(); }
  Ref<SceneObject> Transform() const override { return &Self(); }
  const std::string& NameKey() const override { return _nameKey; }
  void SetNameKey(std::string id) { _nameKey = std::move(id); }
  // Not while the weapon is dying, switched off, held fast by a unit, or kept out of saves by design.
  bool CanSave() const override;
  bool ForceBlockSave = false;

  // The drag behaviour set in content.
  Ref<AbstractDraggable> Drag() const { return _drag; }
  world::Health& Health() { return _health; }
  // Damage of one hit, read by the hit-scan dealers and by units that fire the weapon.
  float Damage() const { return _damage; }
  Ref<engine::Collider> Collider() const { return _collider; }
  // The HUD's aim-charge line, when the sandbox handed one in.
  Ref<IShootingLineController> ShootingLine() const { return _shootingLine; }
  virtual bool IsPaintable() const { return false; }
  // The scene's blood painter; none in scenes without one.
  Ref<world::PaintLink> Painter() const { return _paint; }
  virtual void EnablePaint() {}

 protected:
  // The charge of the explosives answers with its own.
  virtual std::optional<ActionList> GetActions() { return ListOf(_actions); }
  // Explosives go off here.
  virtual void OnDied(const DamageArgs&) {}
  // Only a plain ray-cast hit shows one: blasts and flames mixed in show nothing.
  virtual void HitEffect(DamageArgs& args);
  void HitSound(DamageArgs& args);
  Ref<frame::IAudioService> AudioService() const { return _audioService; }

  Ref<AbstractDraggable> _drag;

 private:
  Ref<engine::Collider> _collider;
  world::Health _health;
  float _damage = 10;
  world::HitScanBlocking _hitScanBlocking = world::HitScanBlocking::Weak;
  std::vector<std::string> _hitEffectNames;
  std::vector<Asset<SoundClip>> _hitSounds;
  OwnedActions _actions;
  Ref<frame::IVFXFactory> _vfxFactory;
  Ref<frame::IAudioService> _audioService;
  Ref<IShootingLineController> _shootingLine;
  Ref<world::PaintLink> _paint;
  Subscription _disposable;
  std::string _nameKey;
};

}  // namespace cast
