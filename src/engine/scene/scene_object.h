#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/reactive/signal.h"

namespace engine {

class Component;

using StepMask = uint8_t;
inline constexpr StepMask kPhysicsSteps = 1, kFrameSteps = 2, kLateSteps = 4;

// What stays as it is when an object changes parent.
enum class Keep { WorldPose, LocalPose };

// A named place in the scene's tree that carries components. Include engine/scene/component.h to look them up.
// Aligned to cache lines, so that what a walk down the tree reads of each object lies in one line: see the fields.
class SceneObject final : public Object {
 public:
  // An empty, active object. Most objects are copies of a Template instead.
  static Ref<SceneObject> Create(std::string name, Ref<SceneObject> parent = {});
  ~SceneObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  // The names from the root down, joined by slashes.
  std::string Path() const;
  std::string DebugName() const override { return Path(); }
  // Rises with each object made: the tie-break wherever an order is needed.
  uint64_t Serial() const { return _serial; }
  int Layer() const { return _layer; }
  void SetLayer(int layer);
  const std::string& Tag() const { return _tag; }

  // Active means switched on itself and under active ancestors.
  bool IsActive() const { return _active; }
  bool IsActiveSelf() const { return _activeSelf; }
  void SetActive(bool active);

  // Destroys the object and its descendants at the end of the frame in which `delay` scaled seconds have passed.
  void Destroy(float delay = 0);
  // True once it is certain to die at the end of this frame.
  bool IsDoomed() const;
  // Fires after the disable steps, while everything that dies with the object can still be used.
  const Signal<>& Destroyed() const { return _destroyed; }
  // Lets a root object outlive scene loads.
  void KeepAcrossScenes() { _persistent = true; }

  Ref<SceneObject> Parent() const { return _parent; }
  Ref<SceneObject> Root();
  void SetParent(Ref<SceneObject> parent, Keep keep = Keep::WorldPose);
  // In sibling order. Valid until the tree changes: copy it into Refs before a loop that moves objects.
  std::span<SceneObject* const> Children() const { return _children; }
  // An index beyond the end makes it the last.
  void SetSiblingIndex(int index);
  // True for `ancestor` itself too.
  bool IsUnder(const SceneObject& ancestor) const;
  // The first descendant of that name, depth first; "Arm/Hand" is a Hand somewhere under an Arm.
  Ref<SceneObject> Find(std::string_view path) const;

  // Setters throw on a non-finite value.
  const Pose& LocalPose() const { return _local; }
  Vec3 LocalPosition() const { return _local.Position; }
  Quat LocalRotation() const { return _local.Rotation; }
  Vec3 LocalScale() const { return _local.Scale; }
  void SetLocalPose(const Pose& pose);
  void SetLocalPosition(Vec3 position) { SetLocalPose({position, _local.Rotation, _local.Scale}); }
  void SetLocalRotation(Quat rotation) { SetLocalPose({_local.Position, rotation, _local.Scale}); }
  void SetLocalScale(Vec3 scale) { SetLocalPose({_local.Position, _local.Rotation, scale}); }

  const Pose& WorldPose() const {
    if (_worldIsStale) UpdateWorldPose();
    return _world;
  }
  Vec3 Position() const { return WorldPose().Position; }
  Quat Rotation() const { return WorldPose().Rotation; }
  Vec3 Scale() const { return WorldPose().Scale; }
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);
  void SetPositionAndRotation(Vec3 position, Quat rotation);
  void LookAt(Vec3 point, Vec3 up = kUp) { SetRotation(LookRotation(point - Position(), up)); }

  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }
  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 ToWorld(Vec3 localPoint) const { return WorldPose().ToWorld(localPoint); }
  Vec3 ToLocal(Vec3 worldPoint) const { return WorldPose().ToLocal(worldPoint); }

  // Adds a component and runs its create and enable steps.
  template <class T, class... Args>
  Ref<T> Add(Args&&... args);
  // Removes one component at the end of the frame.
  void Remove(Component& component);

  // T is a component class or an interface. The searches include this object, and inactive ones.
  template <class T>
  Ref<T> Get() const;
  template <class T>
  Ref<T> GetInParents() const;
  template <class T>
  Ref<T> GetInChildren() const;
  template <class T>
  std::vector<Ref<T>> GetAll() const;
  template <class T>
  std::vector<Ref<T>> GetAllInChildren() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  // Parents before children.
  std::vector<Ref<Component>> ComponentsInChildren() const;

 private:
  friend class Component;
  friend class SceneGraph;
  friend class TemplateCopy;

  SceneObject(std::string name, uint64_t serial);
  Component& Attach(std::unique_ptr<Component> component, StepMask steps);
  std::vector<SceneObject*>& Siblings() const;
  void CollectComponents(std::vector<Ref<Component>>& into) const;
  void UpdateWorldPose() const;
  void InvalidatePose();
  void UpdateActiveFlags();
  void RefreshActivity();

  // These share the first cache line with Object's own fields...
  uint64_t _serial;
  bool _activeSelf = true;
  bool _active = true;
  bool _doomed = false;
  bool _dying = false;
  bool _persistent = false;
  // ...so that the second holds what marking a moved object's descendants stale reads of each of them, and the layer
  // that its colliders tell the physics of. Every object of a figure is visited whenever its pelvis moves, and each
  // visit waited on two or three lines, one after another.
  alignas(64) SceneObject* _parent = nullptr;
  std::vector<SceneObject*> _children;
  std::vector<Component*> _poseWatchers;
  mutable bool _worldIsStale = true;
  int _layer = 0;
  Pose _local;
  mutable Pose _world;
  std::vector<std::unique_ptr<Component>> _components;
  std::string _name;
  std::string _tag;
  Signal<> _destroyed;
};

}  // namespace engine
