#pragma once

// The details of one melee blow, carried in a damage record's CustomData. A striker takes one from the shared pool,
// hits, and gives it back as soon as GetDamage returns; receivers read it during the call and keep nothing.
//
//   MeleeCustomData& details = MeleeCustomData::GetOne(this, NameKey(), true, true, true, false, type, struck);
//   damagable.GetDamage(args);  // args.CustomData = &details
//   details.Release();

#include <string>

#include "engine/core/object.h"
#include "world/damage/damage_queries.h"

namespace engine {
class Collider;
}

namespace world {

enum class MeleeDamageType : int32_t { Sharp = 0, Blunt = 1, Pierce = 2 };

// Marks a monster's attack as the source of a blow: a frail human is torn apart by one, and props that accept the
// AI's damage die of one.
class IMonsterAttack : public engine::Interface {};

class MeleeCustomData final : public engine::Object, public IColliderSource {
 public:
  // Fills every field of a pooled record.
  static MeleeCustomData& GetOne(engine::Ref<engine::Object> sourceObj, std::string sourceName, bool enableDelay,
                                 bool enableFX, bool playAudio, bool playAnimation, MeleeDamageType damageType,
                                 engine::Ref<engine::Collider> collider);
  // Records out of the pool and kept in it, for tests of strikers that must give theirs back.
  static int CountOut();
  static int CountKept();

  engine::Ref<engine::Collider> Collider() const override { return StruckCollider; }
  bool IsMonsterAttack() const { return SourceObj && SourceObj.As<IMonsterAttack>(); }

  // Clears every field and puts the record back; a second call does nothing.
  void Release();

  bool EnableDelay = false;
  bool EnableFX = false;
  bool PlayAudio = false;
  // The attack or weapon that struck; a monster's attack here marks a monster's blow.
  engine::Ref<engine::Object> SourceObj;
  std::string SourceName;
  MeleeDamageType DamageType = MeleeDamageType::Sharp;
  // The collider that was struck, for records without a ray hit (world::GetCollider reads it).
  engine::Ref<engine::Collider> StruckCollider;
  bool PlayAnimation = false;

 private:
  bool _out = false;
};

}  // namespace world
