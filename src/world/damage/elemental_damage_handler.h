#pragma once

// Fire: the element a fire weapon reports to what it burns, and the burn of a flammable prop. A prop embeds the
// handler and describes it with itself:
//   "_elementalDamageHandler": {"_flameFxName": "BurnProp_FX", "_flameTime": 6, "_minDamage": 10,
//                               "_flameTimeWithoutDamage": 8, "_getDamage": true, "_fxOffset": [0, 0.4, 0]}
// Elemental damage adds up until `_minDamage`; then the prop catches fire, once in its life, shows a pooled fire
// effect and, with `_getDamage`, loses its whole health over `_flameTime` seconds until it dies or the fire goes out.

#include <string>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "world/damage/damage_args.h"

namespace engine {
class Fields;
class ParticleSystem;
class SceneObject;
template <class T>
class Task;
}  // namespace engine

namespace frame {
class IVFXFactory;
}

namespace world {

class Health;

enum class ElementalType : int32_t { Fire = 0, Frost = 1 };

// The sender of every elemental record: the receiver asks it which element burns.
class IElementalDamageDealer : public engine::Interface {
 public:
  virtual world::ElementalType ElementalType() const = 0;
};

class ElementalDamageHandler {
 public:
  ElementalDamageHandler() = default;
  ElementalDamageHandler(const ElementalDamageHandler&) = delete;
  ElementalDamageHandler& operator=(const ElementalDamageHandler&) = delete;

  void Describe(engine::Fields& fields);

  // From the prop, once it is injected. The burn runs on `transform` and ends when it is destroyed.
  void SetUp(Health& health, engine::SceneObject& transform, engine::Ref<frame::IVFXFactory> vfxFactory);
  // For each elemental record, before the prop's health takes it.
  void GetDamage(DamageArgs& args);

  const std::string& FlameFxName() const { return _flameFxName; }
  bool IsFlame() const { return _isFlame; }
  // Held only while burning.
  bool IsBurning() const { return static_cast<bool>(_burnFX); }
  float AccumulatedDamage() const { return _accumulatedDamage; }
  float TempTime() const { return _tempTime; }

 private:
  engine::Task<void> Burn();

  std::string _flameFxName;
  float _flameTime = 5;
  float _minDamage = 10;
  float _flameTimeWithoutDamage = 5;
  bool _getDamage = true;
  engine::Vec3 _fxOffset{};
  float _tempTime = 0;
  float _accumulatedDamage = 0;
  engine::Ref<Health> _health;
  engine::Ref<engine::SceneObject> _transform;
  bool _isFlame = false;
  engine::Ref<engine::ParticleSystem> _burnFX;
  engine::Ref<frame::IVFXFactory> _vfxFactory;
};

}  // namespace world
