#pragma once

#include <cstdint>

#include "engine/scene/scene_object.h"

namespace engine {

// A behaviour of a scene object. Override the steps you need; the others cost nothing.
class Component : public Object {
 public:
  // The object this component sits on.
  SceneObject& Self() const { return *_self; }

  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // True between the enable step and the disable step.
  bool IsActiveAndEnabled() const { return _live; }
  std::string DebugName() const override;

  // Once, as soon as the whole copy has been read and linked, even on an inactive object. Before injection.
  virtual void CreateStep() {}
  // Whenever the component comes to be enabled on an active object.
  virtual void EnableStep() {}
  // Once, after injection and before the first of the repeating steps.
  virtual void StartStep() {}
  virtual void PhysicsStep() {}
  virtual void FrameStep() {}
  virtual void LateStep() {}
  virtual void DisableStep() {}
  // After the disable step, and after the component's tasks, tweens and subscriptions have ended. Everything that
  // dies together with it can still be used.
  virtual void DestroyStep() {}

  // After WatchPose(): the object's world pose, valid until now, has changed. It is told again only once the pose
  // has been read. Take a note and no more: this runs in the middle of the change.
  virtual void PoseChanged() {}
  // The object or one of its ancestors has a new parent.
  virtual void AncestryChanged() {}
  virtual void LayerChanged() {}

 protected:
  void WatchPose() { _self->_poseWatchers.push_back(this); }

 private:
  friend class SceneObject;
  friend class SceneGraph;
  friend class TemplateCopy;

  void Create();
  // Runs the enable or the disable step if one is due.
  void Refresh();

  SceneObject* _self = nullptr;
  StepMask _steps = 0;
  bool _enabled = true;
  bool _created = false;
  bool _live = false;
  bool _scheduled = false;
};

// Which repeating steps T overrides, so that the frame loop visits no others.
template <class T>
constexpr StepMask StepsOf() {
  using Unchanged = void (Component::*)();
  constexpr bool noPhysics = requires { requires std::is_same_v<decltype(&T::PhysicsStep), Unchanged>; };
  constexpr bool noFrame = requires { requires std::is_same_v<decltype(&T::FrameStep), Unchanged>; };
  constexpr bool noLate = requires { requires std::is_same_v<decltype(&T::LateStep), Unchanged>; };
  return (noPhysics ? 0 : kPhysicsSteps) | (noFrame ? 0 : kFrameSteps) | (noLate ? 0 : kLateSteps);
}

template <class T, class... Args>
Ref<T> SceneObject::Add(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  const Ref<T> added = component.get();
  Attach(std::move(component), StepsOf<T>()).Create();
  return added;
}

template <class T>
Ref<T> SceneObject::Get() const {
  for (const auto& component : _components) {
    if (auto* found = dynamic_cast<T*>(component.get())) return found;
  }
  return {};
}

template <class T>
Ref<T> SceneObject::GetInParents() const {
  for (const SceneObject* object = this; object; object = object->_parent) {
    if (const Ref<T> found = object->Get<T>()) return found;
  }
  return {};
}

template <class T>
Ref<T> SceneObject::GetInChildren() const {
  if (const Ref<T> found = Get<T>()) return found;
  for (const SceneObject* child : _children) {
    if (const Ref<T> found = child->GetInChildren<T>()) return found;
  }
  return {};
}

template <class T>
std::vector<Ref<T>> SceneObject::GetAll() const {
  std::vector<Ref<T>> all;
  for (const auto& component : _components) {
    if (auto* found = dynamic_cast<T*>(component.get())) all.push_back(found);
  }
  return all;
}

template <class T>
std::vector<Ref<T>> SceneObject::GetAllInChildren() const {
  std::vector<Ref<T>> all;
  for (const Ref<Component>& component : ComponentsInChildren()) {
    if (const Ref<T> found = component.As<T>()) all.push_back(found);
  }
  return all;
}

}  // namespace engine
