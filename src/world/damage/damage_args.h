#pragma once

#include "engine/core/names.h"
#include "engine/physics/queries.h"

namespace world {

// The kind of a hit; a receptive mask combines several.
enum class HitType { RayCast = 1, Explosion = 2, HitObject = 4, Elemental = 8, Laser = 16, Melee = 32 };
FLAG_OPERATORS(HitType)

enum class DamageType : uint8_t { Default = 0, Big = 1 };

// How a target stops hit-scan rays: only Strong ends a ray and refuses its push.
enum class HitScanBlocking { Weak = 0, Medium = 1, Strong = 2, None = 3 };

// One hit, copied by value and handed by reference to whatever takes damage. Receivers may scale Amount before
// passing it on.
struct DamageArgs {
  DamageArgs() = default;
  // The arguments come in the order every dealer passes them, which is not the order of the fields.
  DamageArgs(float amount, engine::Ref<engine::Object> sender, engine::Vec3 hitPoint, world::HitType hitType,
             engine::RaycastHit raycastHit = {}, engine::Vec3 normal = {},
             world::DamageType damageType = world::DamageType::Default, engine::Ref<engine::Object> customData = {})
      : Amount(amount),
        Sender(sender),
        CustomData(customData),
        HitPoint(hitPoint),
        Normal(normal),
        RaycastHit(std::move(raycastHit)),
        HitType(hitType),
        DamageType(damageType) {}

  float Amount = 0;
  engine::Ref<engine::Object> Sender;
  // Melee details, an overlapped collider, a stabbed target; empty when there is none.
  engine::Ref<engine::Object> CustomData;
  engine::Vec3 HitPoint{};
  // The surface's normal, or the push direction of a blast.
  engine::Vec3 Normal{};
  engine::RaycastHit RaycastHit{};
  world::HitType HitType{};
  world::DamageType DamageType = world::DamageType::Default;
};

// Anything that takes damage: body parts, weapons, props, unit heads, the actors of the modes.
class IDamagable : public engine::Interface {
 public:
  virtual void GetDamage(DamageArgs& args) = 0;
  virtual world::HitScanBlocking HitScanBlocking() const = 0;
};

}  // namespace world
