#pragma once

// The sandbox's scope with an obstacle grid over x = -20..20, y = 0..10 in cells of one, over a floor: where the
// flyers are tried.

#include "characters/character.h"
#include "engine/container/scope_root.h"
#include "support/world_test.h"
#include "world/repository/factory.h"

namespace cast {

class FlyerYard : public WorldTest {
 protected:
  FlyerYard() {
    Template("app/project").Instantiate();
    const engine::Ref<engine::SceneObject> root = Make(R"({"components": {"ScopeRoot": {"installers": [
               {"type": "GameInstaller", "_camera": "Camera", "_cameraTarget": "Target", "_gridBuilder": "Grid"},
               {"type": "GameScriptableInstaller", "_dragData": "data/sandbox_drag",
                "_cameraSettings": "data/sandbox_camera", "_factoryData": "data/catalogue/factory",
                "_vfxData": "data/effects", "_slowMoData": "data/slow_mo"}]}},
             "children": {"Target": {"position": [0, 2, 0], "components": {"CameraTarget": {}}},
                          "Camera": {"position": [0, 2, -12], "components": {"Camera": {"_offset": [0, 0, -12]}}},
                          "Grid": {"components": {"GridBuilder": {"_gridCount": [40, 10], "_gridSize": [40, 10],
                                                                  "_gridOffset": [-20, 0.05]}}}}})");
    Make(R"({"layer": "Environment", "components": {"BoxCollider": {"size": [60, 1, 4]}}})",
         {.Position = engine::Vec3(0, -0.5f, 0)});
    RunFrames(1);
    scope = ScopeOn(root);
  }

  // A mannequin facing +x with its colliders on, made by the scene's factory.
  engine::Ref<Character> Person(engine::Vec3 at) {
    const engine::Ref<Character> person =
        scope->Get<world::IMainFactory>().Create<Character>("slim", at, engine::Euler(0, 90, 0));
    person->CollidersEnabled = true;
    return person;
  }

  engine::Ref<engine::Scope> scope;
};

}  // namespace cast
