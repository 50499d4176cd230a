#pragma once

// Clubs and blades: a weapon that a finger drags or a hand holds and that hurts what one of its parts strikes fast
// enough. Handle and head (or blade) each have their own damage, speed threshold and kind of blow. It keeps to a thin
// band around the play plane and squares itself to the view when a drag starts or ends. One with a blade that sticks
// (a Stabber) is held where it went in while it is stuck: no band, and no drag until the blade is out.

#include <utility>
#include <vector>

#include "combat/weapon.h"
#include "engine/content/asset.h"
#include "engine/physics/collision.h"
#include "world/damage/melee_custom_data.h"

namespace engine {
class Rigidbody;
struct DecalStyle;
}  // namespace engine

namespace cast {

// What a strike by one part of a melee weapon deals.
struct MeleePartData {
  void Describe(Fields& fields);

  float Damage = 10;
  // The contact's relative speed must be above this.
  float VelocityToDamage = 2;
  world::MeleeDamageType MeleeDamageType = world::MeleeDamageType::Blunt;
};

class Stabber;

class MeleeWeapon : public Weapon, public engine::ICollisionListener {
 public:
  void Describe(Fields& fields) override;
  void CreateStep() override;
  void StartStep() override;
  void EnableStep() override;
  void DisableStep() override;
  void FrameStep() override;
  void CollisionEnter(const Collision& collision) override;

  // Stops the spin and turns the weapon's right axis onto the world's backward (forward when the drag is flipped).
  void FixRotation();
  // A blade that strikes a body takes a splat of its paint on the surface nearest the blow, once paint is on.
  bool IsPaintable() const override { return !Paintables.empty(); }
  void EnablePaint() override { _paintEnabled = true; }
  // The strike of a contact on the damageable thing it touched: by the weapon's collider in the contact, when that
  // is part of the handle or the blade and the contact was fast enough.
  void DamageToDamagable(const Collision& collision, IDamagable& damagable);

  Ref<engine::Rigidbody> Rigidbody;
  // The surfaces that take paint.
  std::vector<Ref<SceneObject>> Paintables;

 private:
  // The part a collider of the weapon belongs to; none for a collider of neither list.
  const MeleePartData* PartOf(const engine::Collider* collider) const;
  void PaintBlade(Vec3 point, Vec3 normal);

  float _zBounding = 0.3f;
  bool _onCollisionDamage = true;
  std::vector<Ref<engine::Collider>> _handle;
  std::vector<Ref<engine::Collider>> _blade;
  MeleePartData _handleData;
  MeleePartData _bladeData;
  // Filled on start: which part each of the weapon's colliders belongs to, the first listing winning.
  std::vector<std::pair<Ref<engine::Collider>, const MeleePartData*>> _damageTypes;
  Asset<engine::DecalStyle> _paint;
  bool _paintEnabled = false;
  Ref<Stabber> _stabber;
  Lifetime _dragEvents;
};

}  // namespace cast
