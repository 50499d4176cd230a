#include "engine/scene/scene_graph.h"

#include <algorithm>

namespace engine {

SceneObject& SceneGraph::Create(std::string name, SceneObject* parent) {
  auto* object = new SceneObject(std::move(name), _nextSerial++);  // Owned by the tree, deleted in Free.
  object->_parent = parent;
  object->_active = !parent || parent->_active;
  object->Siblings().push_back(object);
  ++_objectCount;
  return *object;
}

void SceneGraph::Schedule(Component& component) { _unstarted.push_back(&component); }

void SceneGraph::RunStartSteps() {
  // The cursor is a member because a start step may call this again.
  while (_nextUnstarted < _unstarted.size()) {
    Component* component = _unstarted[_nextUnstarted++].Get();
    if (!component) continue;
    if (!component->_live) {
      component->_scheduled = false;  // It asks again when it is next enabled.
      continue;
    }
    if (component->_steps & kPhysicsSteps) _physicsSteps.push_back(component);
    if (component->_steps & kFrameSteps) _frameSteps.push_back(component);
    if (component->_steps & kLateSteps) _lateSteps.push_back(component);
    Guarded(component, [component] { component->StartStep(); });
  }
  _unstarted.clear();
  _nextUnstarted = 0;
}

void SceneGraph::RunSteps(Phase phase) {
  if (phase == Phase::Physics) RunSteps(_physicsSteps, &Component::PhysicsStep);
  if (phase == Phase::Frame) RunSteps(_frameSteps, &Component::FrameStep);
  if (phase == Phase::Late) RunSteps(_lateSteps, &Component::LateStep);
}

void SceneGraph::RunSteps(std::vector<Ref<Component>>& components, void (Component::*step)()) {
  RunStartSteps();
  std::erase_if(components, [](const Ref<Component>& component) { return !component; });
  for (size_t i = 0, count = components.size(); i < count; ++i) {
    Component* component = components[i].Get();
    if (component->_live) Guarded(component, [&] { (component->*step)(); });
  }
}

void SceneGraph::DestroyDoomed(double now) {
  // Tearing down may doom more, which then goes in the same frame.
  for (;;) {
    for (const Ref<Component>& component : std::exchange(_doomedComponents, {})) {
      if (component) RemoveNow(*component);
    }
    std::vector<Ref<SceneObject>> due;
    std::erase_if(_doomed, [&](const Doomed& doomed) {
      if (doomed.Target && doomed.When <= now) due.push_back(doomed.Target);
      return !doomed.Target || doomed.When <= now;
    });
    if (due.empty()) return;
    DestroyNow(due);
  }
}

void SceneGraph::DestroyScene() {
  for (;;) {
    std::vector<Ref<SceneObject>> passing;
    std::copy_if(_roots.rbegin(), _roots.rend(), std::back_inserter(passing),
                 [](const SceneObject* root) { return !root->_persistent; });
    if (passing.empty()) return;
    DestroyNow(passing);
  }
}

void SceneGraph::DestroyEverything() {
  for (SceneObject* root : _roots) root->_persistent = false;
  DestroyScene();
}

// Marks a tree as dying and lists what was not marked before, parents first.
void SceneGraph::Condemn(SceneObject& root, std::vector<SceneObject*>& into) {
  if (std::exchange(root._dying, true)) return;
  into.push_back(&root);
  for (SceneObject* child : root._children) Condemn(*child, into);
}

void SceneGraph::DestroyNow(const std::vector<Ref<SceneObject>>& roots) {
  std::vector<SceneObject*> all, batch;
  for (const Ref<SceneObject>& root : roots) Condemn(*root, batch);
  while (!batch.empty()) {
    RunLastSteps(batch);
    all.insert(all.end(), batch.begin(), batch.end());
    // Those steps may have put more objects under the dying ones.
    batch.clear();
    for (SceneObject* object : all) {
      for (SceneObject* child : object->_children) Condemn(*child, batch);
    }
  }
  Free(all);
}

// Goes in waves over the whole batch, so that each wave can still use whatever dies with it.
void SceneGraph::RunLastSteps(const std::vector<SceneObject*>& objects) {
  std::vector<Component*> created;
  for (SceneObject* object : objects) {
    object->_active = false;
    for (const auto& component : object->_components) {
      if (component->_created) created.push_back(component.get());
    }
  }
  for (Component* component : created) component->Refresh();
  for (SceneObject* object : objects) object->_destroyed.Emit();
  for (Component* component : created) component->EndActivities();
  for (SceneObject* object : objects) object->EndActivities();
  for (Component* component : created) Guarded(component, [component] { component->DestroyStep(); });
}

void SceneGraph::Free(const std::vector<SceneObject*>& objects) {
  for (SceneObject* object : objects) {
    if (!object->_parent || !object->_parent->_dying) std::erase(object->Siblings(), object);
    for (const auto& component : object->_components) component->EndActivities();
  }
  // Every Ref turns false before the first destructor runs, so none can reach a half-destroyed object.
  for (SceneObject* object : objects) {
    object->Expire();
    for (const auto& component : object->_components) component->Expire();
  }
  for (SceneObject* object : objects) object->_components.clear();
  for (SceneObject* object : objects) delete object;
  _objectCount -= static_cast<int>(objects.size());
}

void SceneGraph::RemoveNow(Component& component) {
  component.SetEnabled(false);
  component.EndActivities();
  Guarded(&component, [&] { component.DestroyStep(); });
  SceneObject& owner = component.Self();
  std::erase(owner._poseWatchers, &component);
  std::erase_if(owner._components, [&](const auto& candidate) { return candidate.get() == &component; });
}

}  // namespace engine
