/*
 * Keeps the scene tree consistent: the parent links and sibling lists, the active flag that
 * depends on the ancestors, and the world pose derived from the local one. A pose change only
 * marks the subtree stale, and the world pose is worked out when it is next read. A change of
 * activity is pushed down at once, after which the components run their enable or disable steps.
 * Destroy and Remove merely queue a request with the scene graph.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/component.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

SceneGraph& Graph() { return World::Current().Graph(); }

}  // namespace

SceneObject::SceneObject(std::string name, uint64_t serial) : _serial(serial), _name(std::move(name)) {}

// Defined here because destroying the list of unique_ptrs needs the complete Component type, which
// the header only declares.
SceneObject::~SceneObject() = default;

Ref<SceneObject> SceneObject::Create(std::string name, Ref<SceneObject> parent) {
  return &Graph().Create(std::move(name), parent.Get());
}

std::string SceneObject::Path() const { return _parent ? _parent->Path() + "/" + _name : _name; }

void SceneObject::SetLayer(int layer) {
  if (std::exchange(_layer, layer) == layer) return;
  for (const Ref<Component>& component : GetAll<Component>()) {
    if (component->_created) component->LayerChanged();
  }
}

void SceneObject::SetActive(bool active) {
  _activeSelf = active;
  RefreshActivity();
}

// Settles the flags of the whole subtree before RefreshActivity tells any component, so no step
// sees a half-updated tree. The parent goes first because each child reads its flag.
void SceneObject::UpdateActiveFlags() {
  _active = _activeSelf && !_dying && (!_parent || _parent->_active);
  for (SceneObject* child : _children) child->UpdateActiveFlags();
}

void SceneObject::RefreshActivity() {
  // If this flag stays the same, so do those below: SetActive(true) under an inactive parent
  // changes _activeSelf and nothing else yet.
  if (_active == (_activeSelf && !_dying && (!_parent || _parent->_active))) return;
  UpdateActiveFlags();
  for (const Ref<Component>& component : ComponentsInChildren()) component->Refresh();
}

void SceneObject::Destroy(float delay) {
  if (_doomed) return;
  // A delayed request leaves this false, so a later Destroy() without a delay still gets through
  // and takes effect sooner.
  _doomed = delay <= 0;
  Graph().Doom(*this, Time().Now() + std::max(delay, 0.0f));
}

bool SceneObject::IsDoomed() const { return _doomed || _dying || (_parent && _parent->IsDoomed()); }

Ref<SceneObject> SceneObject::Root() { return _parent ? _parent->Root() : this; }

// The list depends on the current _parent, so SetParent has to erase the object before it changes
// the link and append it afterwards.
std::vector<SceneObject*>& SceneObject::Siblings() const { return _parent ? _parent->_children : Graph()._roots; }

void SceneObject::SetParent(Ref<SceneObject> parent, Keep keep) {
  // An object that is being torn down stays with the others that die with it.
  if (parent == _parent || _dying) return;
  // IsUnder counts the object itself, so this refuses both a loop and an object as its own parent.
  if (parent && parent->IsUnder(*this)) throw std::logic_error("an object cannot be put under itself");

  // Read before the links change, since a stale pose would otherwise be computed against the new
  // parent.
  const Pose world = WorldPose();
  std::erase(Siblings(), this);
  _parent = parent.Get();
  Siblings().push_back(this);
  if (keep == Keep::WorldPose) {
    const Pose above = _parent ? _parent->WorldPose() : Pose();
    // The inverse of what UpdateWorldPose does: a world scale of 6 under a parent of scale 2
    // becomes a local scale of 3.
    _local = {above.ToLocal(world.Position), Normalized(Inverse(above.Rotation) * world.Rotation),
              SafeDivide(world.Scale, above.Scale)};
  }
  // Needed even when the local pose is kept, because the pose above it is now another one.
  InvalidatePose();
  RefreshActivity();
  for (const Ref<Component>& component : ComponentsInChildren()) {
    if (component->_created) Guarded(component.Get(), [&] { component->AncestryChanged(); });
  }
}

void SceneObject::SetSiblingIndex(int index) {
  auto& siblings = Siblings();
  std::erase(siblings, this);
  // The object is already out of the list, so size() means the end: among four siblings, index 9
  // is clamped to 3 and makes it the last.
  siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), this);
}

bool SceneObject::IsUnder(const SceneObject& ancestor) const {
  return this == &ancestor || (_parent && _parent->IsUnder(ancestor));
}

Ref<SceneObject> SceneObject::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  for (SceneObject* child : _children) {
    if (child->_name == path.substr(0, slash)) {
      if (slash == std::string_view::npos) return child;
      if (const auto found = child->Find(path.substr(slash + 1))) return found;
    }
    // The whole path is tried below every child, even one that matched its first part, so
    // "Arm/Hand" is also found at "Body/Arm/Hand".
    if (const auto found = child->Find(path)) return found;
  }
  return {};
}

void SceneObject::SetLocalPose(const Pose& pose) {
  if (!IsFinite(pose.Position) || !IsFinite(pose.Rotation) || !IsFinite(pose.Scale)) {
    throw std::invalid_argument("refused a non-finite pose for " + Path());
  }
  if (pose.Position == _local.Position && pose.Rotation == _local.Rotation && pose.Scale == _local.Scale) return;
  _local = pose;
  InvalidatePose();
}

void SceneObject::SetPosition(Vec3 position) { SetLocalPosition(_parent ? _parent->ToLocal(position) : position); }

void SceneObject::SetRotation(Quat rotation) {
  SetLocalRotation(glm::normalize(_parent ? Inverse(_parent->Rotation()) * rotation : rotation));
}

void SceneObject::SetPositionAndRotation(Vec3 position, Quat rotation) {
  if (_parent) {
    position = _parent->ToLocal(position);
    rotation = Inverse(_parent->Rotation()) * rotation;
  }
  SetLocalPose({position, glm::normalize(rotation), _local.Scale});
}

// Asking the parent first refreshes any stale ancestors, so a fresh object does not end up under a
// stale one. InvalidatePose relies on that when it stops early.
void SceneObject::UpdateWorldPose() const {
  _world = _parent ? _parent->WorldPose() * _local : _local;
  _worldIsStale = false;
}

void SceneObject::InvalidatePose() {
  // A stale object has only stale descendants, so the walk can stop at one.
  if (std::exchange(_worldIsStale, true)) return;
  // The children, their lists and the watchers lie scattered over the heap, and a walk that reached each in turn
  // waited on every one of them in turn: asking for them ahead lets their fetches overlap. The children's lists are
  // asked for once the watchers have been told, by when the children themselves have come.
  for (const SceneObject* child : _children) __builtin_prefetch(&child->_parent);
  for (const Component* watcher : _poseWatchers) __builtin_prefetch(watcher);
  // The children are not marked yet, so a watcher that read a descendant's pose here could get the
  // old one.
  for (Component* watcher : _poseWatchers) watcher->PoseChanged();
  for (const SceneObject* child : _children) {
    __builtin_prefetch(child->_children.data());
    __builtin_prefetch(child->_poseWatchers.data());
  }
  for (SceneObject* child : _children) child->InvalidatePose();
}

// Sets the owner but leaves Create to the caller, which must come later because Refresh reads
// _self.
Component& SceneObject::Attach(std::unique_ptr<Component> component, StepMask steps) {
  component->_self = this;
  component->_steps = steps;
  return *_components.emplace_back(std::move(component));
}

void SceneObject::Remove(Component& component) { Graph().Doom(component); }

// Gathers Refs instead of walking the live lists, so steps run over the result may add or move
// objects without upsetting the loop.
std::vector<Ref<Component>> SceneObject::ComponentsInChildren() const {
  std::vector<Ref<Component>> all;
  CollectComponents(all);
  return all;
}

void SceneObject::CollectComponents(std::vector<Ref<Component>>& into) const {
  for (const auto& component : _components) into.push_back(component.get());
  for (const SceneObject* child : _children) child->CollectComponents(into);
}

}  // namespace engine
