/*
 * Runs the game frame by frame and owns what outlives a scene. Step takes the phases in order
 * through RunPhase, then destroys doomed objects and swaps in a pending scene, so a scene is
 * replaced only at the end of a frame. LoadScene merely records a path for SwapScene to act on
 * later. The destructor clears `_current` last, so that objects and systems can still reach the
 * world while they are torn down.
 */
#include "engine/scene/world.h"

#include <stdexcept>

#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/core/log.h"
#include "engine/scene/scene_graph.h"
#include "engine/tasks/scheduler.h"

namespace engine {
namespace {

constexpr std::string_view kSceneFolder = "Scenes/";

std::string ScenePath(std::string_view name) {
  if (name.starts_with(kSceneFolder)) name.remove_prefix(kSceneFolder.size());
  return std::string(kSceneFolder).append(name);
}

}  // namespace

World* World::_current = nullptr;

World::World(std::unique_ptr<Content> content, uint64_t seed)
    : _random(seed), _content(std::move(content)), _graph(std::make_unique<SceneGraph>()) {
  // Thrown before `_current` is touched. The destructor of a half-built world does not run, so the
  // first world stays current.
  if (_current) throw std::logic_error("there is already a world");
  _current = this;
  ForgetSlips();
  // Made before any other system, so it dies last: the destructor takes systems down newest first.
  System<Scheduler>();
}

World::~World() {
  _graph->DestroyScene();
  _graph->DestroyEverything();
  for (size_t i = _systems.size(); i-- > 0;) _systems[i]->EndActivities();
  _content->ForgetAssets();
  // A dying system may cause another to be made, so this runs until the list is empty. The slot is
  // cleared before the system is destroyed, or System<T>() would hand out a dangling pointer.
  while (!_systems.empty()) {
    const auto system = std::move(_systems.back());
    _systems.pop_back();
    std::replace<decltype(_systemsByIndex)::iterator, Object*>(_systemsByIndex.begin(), _systemsByIndex.end(),
                                                               system.get(), nullptr);
  }
  _current = nullptr;
}

void World::Step(float realSeconds) {
  _clock.BeginFrame(realSeconds);
  RunPhase(Phase::Input);
  while (_clock.BeginPhysicsStep()) {
    for (const Phase phase : {Phase::Physics, Phase::Simulate, Phase::Contacts}) RunPhase(phase);
    _clock.EndPhysicsStep();
  }
  for (auto phase = static_cast<size_t>(Phase::Interpolate); phase < _phases.size(); ++phase) {
    RunPhase(static_cast<Phase>(phase));
  }
  _graph->DestroyDoomed(_clock.Now());
  if (IsLoadPending()) SwapScene();
}

void World::RunPhase(Phase phase) {
  _graph->RunSteps(phase);
  _phases[static_cast<size_t>(phase)].Emit();
  System<Scheduler>().Resume(phase);
}

bool World::HasScene(std::string_view name) const { return _content->Has(ScenePath(name)); }

bool World::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    LogError("there is no scene named \"{}\"", name);
    return false;
  }
  _pendingScene = ScenePath(name);
  return true;
}

void World::SwapScene() {
  // Emptied first, so that a LoadScene called from a signal or a start step below stays pending
  // for the next frame.
  const std::string path = std::exchange(_pendingScene, {});
  // Read and linked once as an inert copy, so that a scene that breaks a rule is refused while the old one stands.
  std::optional<Template> scene;
  try {
    scene.emplace(path);
    scene->InstantiateInert()->Destroy();
  } catch (const ContentError& error) {
    LogError("the scene {} was not loaded: {}", path, error.what());
    const std::string fallback = _fallbackScene.empty() ? std::string() : ScenePath(_fallbackScene);
    if (!fallback.empty() && fallback != path && _sceneName != fallback.substr(kSceneFolder.size()))
      _pendingScene = fallback;
    return;
  }
  _sceneUnloading.Emit();
  _graph->DestroyScene();
  _sceneName = scene->Path().substr(kSceneFolder.size());
  _sceneRoot = scene->Instantiate();
  _graph->RunStartSteps();
  _sceneLoaded.Emit();
}

size_t World::NextSystemIndex() {
  static size_t next = 0;
  return next++;
}

// Indices belong to types and are shared by successive worlds, so slots may be skipped: index 4
// resizes the table to 5 and leaves unused ones null, which System<T>() reads as not made yet.
void World::AddSystem(size_t index, std::unique_ptr<Object> system) {
  if (index >= _systemsByIndex.size()) _systemsByIndex.resize(index + 1);
  _systemsByIndex[index] = system.get();
  _systems.push_back(std::move(system));
}

}  // namespace engine
