/*
 * Checks a scene's name, tells subscribers, remembers the scene being left for LoadLastScene, then
 * asks the world for the change.
 */
#include "frame/services/scene_loader.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace frame {

void SceneLoaderService::LoadScene(std::string scene) {
  World& world = World::Current();
  if (!world.HasScene(scene)) {
    LogError("there is no scene \"{}\" to load; staying in {}", scene, world.SceneName());
    return;
  }
  _onSceneChange.Emit();
  // Set after the signal, so subscribers still read the earlier LastScene.
  _lastScene = world.SceneName();
  world.LoadScene(scene);
}

}  // namespace frame
