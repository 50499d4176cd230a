#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/math/random.h"
#include "engine/reactive/signal.h"

namespace engine {

class Content;
class SceneGraph;
class SceneObject;

// The parts of a frame, in order. Within one, components go first, then subscribers, then waiting tasks.
enum class Phase {
  Input,
  // These three repeat for each physics step.
  Physics,
  Simulate,
  Contacts,

  // Drawn poses are brought up to date, once all the steps have run.
  Interpolate,
  Frame,
  Tweens,
  Animation,
  InverseKinematics,
  RagdollMapping,
  Late,
  // Cameras move; then what is placed by where things show on screen (bars over heads), after every late step;
  // then whatever is only seen or heard: particles, sound, layout.
  Cameras,
  PostLate,
  Presentation,
  // Destruction and a pending scene load follow; drawing is the application's.
};

// One run of the game: its clock, its objects and the systems that act on them. There is one world at a time, and
// the free functions below reach it, so that a test or a relaunch starts from nothing by making a new one.
class World {
 public:
  explicit World(std::unique_ptr<Content> content, uint64_t seed = 1);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  static World& Current() { return *_current; }

  // Runs one frame that lasted `realSeconds`.
  void Step(float realSeconds);
  const Signal<>& On(Phase phase) const { return _phases[static_cast<size_t>(phase)]; }

  // Replaces the scene at the end of this frame. "Sandbox" and "Scenes/Sandbox" are the same scene.
  // False, with an error logged, when there is no such scene. The new scene is read and linked whole before the old
  // one goes: one that breaks a rule is logged and refused, the old scene stands, and the fallback scene is loaded
  // instead (unless the fallback is what failed, or is already there).
  bool LoadScene(std::string_view name);
  void SetFallbackScene(std::string_view name) { _fallbackScene = name; }
  bool HasScene(std::string_view name) const;
  bool IsLoadPending() const { return !_pendingScene.empty(); }
  // The scene to be loaded at the end of this frame, or nothing.
  const std::string& PendingScene() const { return _pendingScene; }
  const std::string& SceneName() const { return _sceneName; }
  // The root of the loaded scene, which carries its ScopeRoot; empty before the first load.
  Ref<SceneObject> SceneRoot() const { return _sceneRoot; }
  // Fires once the new scene has run its start steps.
  const Signal<>& SceneLoaded() const { return _sceneLoaded; }
  // Fires just before the old scene is torn down, while all of it can still be used.
  const Signal<>& SceneUnloading() const { return _sceneUnloading; }

  Clock& Time() { return _clock; }
  RandomSource& Dice() { return _random; }
  Content& Files() { return *_content; }
  SceneGraph& Graph() { return *_graph; }

  // The world's one T, made on first use. Systems outlive every scene object and die newest first.
  template <class T>
  T& System() {
    static const size_t index = NextSystemIndex();
    if (index >= _systemsByIndex.size() || !_systemsByIndex[index]) AddSystem(index, std::make_unique<T>());
    return static_cast<T&>(*_systemsByIndex[index]);
  }

 private:
  static size_t NextSystemIndex();
  void AddSystem(size_t index, std::unique_ptr<Object> system);
  void RunPhase(Phase phase);
  void SwapScene();

  static World* _current;
  Clock _clock;
  RandomSource _random;
  std::unique_ptr<Content> _content;
  std::array<Signal<>, static_cast<size_t>(Phase::Presentation) + 1> _phases;
  Signal<> _sceneLoaded;
  Signal<> _sceneUnloading;
  std::vector<std::unique_ptr<Object>> _systems;
  std::vector<Object*> _systemsByIndex;
  std::unique_ptr<SceneGraph> _graph;
  Ref<SceneObject> _sceneRoot;
  std::string _sceneName;
  std::string _pendingScene;
  std::string _fallbackScene;
};

template <class T>
T& SystemOf() {
  return World::Current().System<T>();
}

inline const Signal<>& OnPhase(Phase phase) { return World::Current().On(phase); }
inline Clock& Time() { return World::Current().Time(); }
inline float DeltaTime() { return Time().Delta(); }
inline RandomSource& Random() { return World::Current().Dice(); }

}  // namespace engine
