/*
 * Lends out copies of a template by moving them around the tree. Make instantiates a copy under an
 * inactive holder, Take moves it to its placement, and Return puts it back under the holder.
 * Copies that are out are tracked by Ref, so those destroyed meanwhile can be told apart, and a
 * scene unload calls the rest back.
 */
#include "engine/scene/template_pool.h"

#include <stdexcept>

#include "engine/core/names.h"
#include "engine/scene/world.h"

namespace engine {

TemplatePool::TemplatePool(Template prototype, Ref<SceneObject> parent, std::function<void(SceneObject&)> onCreate,
                           int maxSize)
    : _prototype(std::move(prototype)),
      _parent(parent),
      _parentGiven(parent),
      _onCreate(std::move(onCreate)),
      _pool([this] { return Make(); },
            {.IsUsable = [](const Ref<SceneObject>& copy) { return copy && !copy->IsDoomed(); }}, maxSize) {
  if (!_prototype) throw std::invalid_argument("a pool needs a template");
  _unloading = World::Current().SceneUnloading().Subscribe([this] { ReturnAll(); });
}

TemplatePool::~TemplatePool() {
  _pool.Clear();
  if (_holder) _holder->Destroy();
}

Ref<SceneObject> TemplatePool::Holder() {
  if (!_holder) {
    // A copy's enable and start steps wait until it is taken out of this inactive holder.
    _holder = SceneObject::Create(_prototype.Path() + " pool", _parentGiven ? _parent : Ref<SceneObject>());
    _holder->SetActive(false);
  }
  return _holder;
}

Ref<SceneObject> TemplatePool::Make() {
  const Ref<SceneObject> copy = _prototype.Instantiate({.Parent = Holder()});
  // Noted before _onCreate, which may move the copy; Take restores this pose on each use.
  _pose = copy->LocalPose();
  if (_onCreate) _onCreate(*copy);
  return copy;
}

Ref<SceneObject> TemplatePool::Take(const Placement& placement) {
  const Ref<SceneObject> copy = _pool.Take();
  // The parent comes first because SetPosition and SetRotation convert world values through it.
  copy->SetParent(placement.Parent, Keep::LocalPose);
  copy->SetLocalPose(_pose);
  if (placement.Position) copy->SetPosition(*placement.Position);
  if (placement.Rotation) copy->SetRotation(*placement.Rotation);
  // Drops copies that were destroyed while out, which would otherwise pile up in the list.
  std::erase_if(_out, [](const Ref<SceneObject>& out) { return !out; });
  _out.push_back(copy);
  return copy;
}

void TemplatePool::Return(Ref<SceneObject> copy) {
  // Comes before the check, so a doomed copy leaves the list too.
  std::erase(_out, copy);
  if (!copy || copy->IsDoomed()) return;
  copy->SetParent(Holder(), Keep::LocalPose);
  _pool.Return(copy);
}

void TemplatePool::Prewarm(int count) { _pool.Prewarm(count); }

void TemplatePool::ReturnAll() {
  // Return erases from _out, so the loop runs over a copy of it.
  for (const Ref<SceneObject>& copy : std::vector(_out)) Return(copy);
}

int TemplatePool::OutCount() const {
  return static_cast<int>(std::count_if(_out.begin(), _out.end(), [](const auto& out) { return bool(out); }));
}

void TemplatePool::ThrowMissing(const std::type_info& type) const {
  throw std::logic_error(fmt::format("{} has no {} on its root", _prototype.Path(), TypeName(type)));
}

}  // namespace engine
