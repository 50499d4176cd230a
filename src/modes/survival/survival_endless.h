#pragma once

// The arena without walls. The ground and its scenery are one tile, as wide and deep as the level's edges say;
// whenever the hero walks off it, the whole tile moves one width or depth its way, so the hero always stands on it.
// Enemies and shots keep their places: the spawner keeps the crowd round the hero.

#include "engine/container/scope.h"
#include "engine/reactive/signal.h"
#include "engine/scene/component.h"

namespace modes::survival {

using namespace engine;

class ISurvivalLevelService;
class ISurvivalRepository;

// Marks the root of the arena tile in the scene.
class EndlessTeleportEnviroment final : public Component {};

// Where a tile of `edges` (low, high along one axis) moved by `moved` must go for a hero at `hero`: one step of
// `step` toward the hero, or none. The test for the high edge comes second and wins.
float TileShift(float hero, Vec2 edges, float moved, float step);

// What the arena says when its tile moves. Nothing listens yet, and the tile's move does not raise it: enemies and
// shots keep their places.
class IEndlessTeleportService {
 public:
  virtual ~IEndlessTeleportService() = default;
  virtual const Signal<Vec3>& OnTeleport() const = 0;
};

class SurvivalEndlessTeleportService final : public Service, public IEndlessTeleportService {
 public:
  // Physics steps between two looks at the hero.
  static constexpr int kWatchSteps = 10;

  SurvivalEndlessTeleportService(ISurvivalLevelService& levelService, ISurvivalRepository& repository,
                                 EndlessTeleportEnviroment& environment)
      : _levelService(levelService), _repository(repository), _environment(environment) {}

  void Start() override;
  // How far the tile has moved in all, along x and z.
  Vec3 Moved() const { return _accamultedOffset; }
  const Signal<Vec3>& OnTeleport() const override { return _onTeleport; }

 private:
  Task<> BorderWatch();
  void Check();

  ISurvivalLevelService& _levelService;
  ISurvivalRepository& _repository;
  EndlessTeleportEnviroment& _environment;
  Vec3 _cacheOffset{};
  Vec3 _cacheOffsetVertical{};
  Vec3 _accamultedOffset{};
  Signal<Vec3> _onTeleport;
};

}  // namespace modes::survival
