#pragma once

// The crystals killed enemies leave on the arena floor, from one pool. A crystal waits on the floor, spinning, for
// 30 s of game time, then goes back to the pool; the hero picks it up by walking into its trigger, and it flies out
// and into the hero before it goes back. Either way it goes back exactly once: a pick-up ends the floor's wait.
//
//   dropsFactory.CreateDrops(enemy.Position() + Vec3(0, 1, 0));
//   drop.PickUp([this] { crystals.AddCrystal(); }, hero.Self());

#include <functional>
#include <memory>

#include "engine/container/scope.h"
#include "engine/content/template.h"
#include "engine/tween/tween.h"
#include "frame/utils/param_pool.h"

namespace engine {
class Collider;
}

namespace modes::survival {

using namespace engine;

class IDropsFactory;
class ISurvivalRepository;

class SurvivalDrop final : public Component {
 public:
  // How long a crystal waits on the floor.
  static constexpr float kLifeTime = 30;

  void Describe(Fields& fields) override;
  void FrameStep() override;

  void OnCreate(IDropsFactory& dropsFactory);
  // On the floor: the trigger on and the wait begun.
  void Init();
  // From the hero's trigger: `callback` first, then the flight out and into `picker`, then back to the pool. Nothing
  // for a crystal that is not on the floor.
  void PickUp(const std::function<void()>& callback, SceneObject& picker);
  // Back to the pool, ending the floor's wait; nothing for one that is back already.
  void Release();

  bool OnFloor() const { return _onFloor; }
  bool Flying() const { return _flying; }

 private:
  Task<> ExpireAfter(float seconds);

  Ref<Collider> _collider;
  // What spins while it waits; none spins nothing.
  Ref<SceneObject> _model;
  // Degrees a second.
  float _spin = 120;
  Ref<IDropsFactory> _dropsFactory;
  ActivityHandle _restartableToken;
  Sequence _flight;
  bool _onFloor = false;
  bool _flying = false;
};

class IDropsFactory : public Interface {
 public:
  virtual Ref<SurvivalDrop> CreateDrops(Vec3 position) = 0;
  virtual void Release(SurvivalDrop& drop) = 0;
};

class DropsFactory final : public Service, public IDropsFactory {
 public:
  // `survivalDrop` is the crystal's template; its root carries a SurvivalDrop.
  DropsFactory(Template survivalDrop, ISurvivalRepository& repository);

  Ref<SurvivalDrop> CreateDrops(Vec3 position) override;
  void Release(SurvivalDrop& drop) override;
  // Crystals on the floor or flying to the hero.
  int ActiveCount() const { return _pool.CountActive(); }

 private:
  ISurvivalRepository& _repository;
  Ref<SceneObject> _drops;
  frame::ParamPool<SurvivalDrop> _pool;
};

}  // namespace modes::survival
