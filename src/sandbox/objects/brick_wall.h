#pragma once

// A wall that breaks into loose pieces. Its bricks carry BrickWallPart, which hands the wall every hit and knock;
// when its health runs out the wall gives way once: the factory makes "piece1", "piece2", ... where its pieces stood,
// dust bursts from its break points, one of its crash clips plays, and the wall is gone.

#include <vector>

#include "engine/content/asset.h"
#include "engine/physics/collision.h"
#include "world/objects/abstract_object.h"

namespace engine {
class SoundClip;
}

namespace world {
class IMainFactory;
}

namespace sandbox {

using namespace engine;

class BrickWall final : public world::AbstractObject {
 public:
  // The factory ids of the pieces are this followed by 1, 2, ...
  static constexpr std::string_view kPieceId = "piece";

  void Describe(Fields& fields) override;
  void Inject(Scope& scope) override;
  void EnableStep() override;
  void DisableStep() override;

  void GetDamage(world::DamageArgs& args) override;
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Strong; }
  // A knock harder than _forceToDestroy counts as a hit-object blow of 999, if the health takes those.
  void OnCollision(const Collision& collision);
  bool IsBroken() const { return _broken; }

 private:
  void Break(const world::DamageArgs& args);
  void PlayHitEffect(const world::DamageArgs& args);

  std::string _breakFxName;
  std::string _hitEffect;
  std::vector<Ref<SceneObject>> _fxPoints;
  std::vector<Asset<SoundClip>> _clips;
  std::vector<Ref<SceneObject>> _disabledParts;
  float _forceToDestroy = 20;
  Ref<world::IMainFactory> _factory;
  // Two blows in one frame both find the health dead; only the first breaks the wall.
  bool _broken = false;
};

// A brick of a wall: what strikes it strikes the wall.
class BrickWallPart final : public Component, public world::IDamagable, public ICollisionListener {
 public:
  void Describe(Fields& fields) override;

  void GetDamage(world::DamageArgs& args) override;
  world::HitScanBlocking HitScanBlocking() const override { return world::HitScanBlocking::Strong; }
  void CollisionEnter(const Collision& collision) override;

 private:
  Ref<BrickWall> _brickWall;
};

}  // namespace sandbox
