#pragma once

#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace engine {

// Owns the world's scene objects, runs their steps and tears them down. Game code rarely needs it.
class SceneGraph {
 public:
  std::span<SceneObject* const> Roots() const { return _roots; }
  int ObjectCount() const { return _objectCount; }
  // Runs the start steps that are due now, rather than before the next repeating step.
  void RunStartSteps();

 private:
  friend class Component;
  friend class SceneObject;
  friend class World;

  struct Doomed {
    Ref<SceneObject> Target;
    double When;
  };

  SceneObject& Create(std::string name, SceneObject* parent);
  void Schedule(Component& component);
  void RunSteps(Phase phase);
  void RunSteps(std::vector<Ref<Component>>& components, void (Component::*step)());

  void Doom(SceneObject& object, double when) { _doomed.push_back({&object, when}); }
  void Doom(Component& component) { _doomedComponents.push_back(&component); }
  void DestroyDoomed(double now);
  // Destroys every root that is not kept across scenes.
  void DestroyScene();
  void DestroyEverything();
  void DestroyNow(const std::vector<Ref<SceneObject>>& roots);
  void RemoveNow(Component& component);
  static void Condemn(SceneObject& root, std::vector<SceneObject*>& into);
  static void RunLastSteps(const std::vector<SceneObject*>& objects);
  void Free(const std::vector<SceneObject*>& objects);

  std::vector<SceneObject*> _roots;
  std::vector<Ref<Component>> _unstarted;
  std::vector<Ref<Component>> _physicsSteps;
  std::vector<Ref<Component>> _frameSteps;
  std::vector<Ref<Component>> _lateSteps;
  std::vector<Doomed> _doomed;
  std::vector<Ref<Component>> _doomedComponents;
  size_t _nextUnstarted = 0;
  uint64_t _nextSerial = 1;
  int _objectCount = 0;
};

}  // namespace engine
