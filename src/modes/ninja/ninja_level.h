#pragma once

// The blade mode's level: spawn points along the bottom, tilted inward, each launching along its up; a kill zone
// under them that takes away whatever falls back; and the factory that makes the level and picks its entry.

#include <vector>

#include "engine/container/scope.h"
#include "engine/physics/collision.h"
#include "engine/scene/component.h"

namespace frame {
class IMiniGamePrefsController;
}

namespace modes::ninja {

using namespace engine;

struct INinjaLevelData;
struct NinjaLevelInfo;

// The root of a level template. Refused at load without a spawn point.
class NinjaLevel final : public Component {
 public:
  void Describe(Fields& fields) override;

  std::vector<Ref<SceneObject>> BallSpawnPoints;

 private:
  // Guides for laying the level out: the height over the level where launches should top out, and the width that
  // must stay on screen.
  float _ySpawnLineOffset = 0;
  Vec2 _xBounds{-8, 8};
};

// Below the play area: whatever head or bomb falls into it is gone. A missed head costs nothing.
class BallDestroyer final : public Component, public ITriggerListener {
 public:
  void TriggerEnter(Collider& other) override;
};

class INinjaLevelFactory : public Interface {
 public:
  virtual Ref<NinjaLevel> SpawnLevel() = 0;
  // The entry of the wins over all blade events, modulo the number of entries.
  virtual const NinjaLevelInfo& GetLevelInfo() const = 0;
};

class NinjaLevelFactory final : public Service, public INinjaLevelFactory {
 public:
  NinjaLevelFactory(const INinjaLevelData& levelData, const frame::IMiniGamePrefsController& prefsController)
      : _levelData(levelData), _prefsController(prefsController) {}

  Ref<NinjaLevel> SpawnLevel() override;
  const NinjaLevelInfo& GetLevelInfo() const override;
  // The entry the count of wins chooses now.
  int LevelIndex() const;
  // The entry of the level made, which a win leaves as it was.
  int SpawnedIndex() const { return _spawnedIndex; }

 private:
  const INinjaLevelData& _levelData;
  const frame::IMiniGamePrefsController& _prefsController;
  int _spawnedIndex = 0;
};

}  // namespace modes::ninja
