#pragma once

#include "engine/content/template.h"
#include "engine/core/object_pool.h"

namespace engine {

// Copies of one template, made ahead or on demand and used again: effects, sounds, projectiles. Kept copies wait,
// inactive, under the pool's holder; a taken copy is active and placed like a new one. Copies still out when a scene
// unloads come back to the pool, and the holder ends with the scene unless it is kept across scenes.
class TemplatePool {
 public:
  // The holder is made under `parent`, or at the root. `onCreate` hears of each new copy.
  explicit TemplatePool(Template prototype, Ref<SceneObject> parent = {},
                        std::function<void(SceneObject&)> onCreate = {},
                        int maxSize = ObjectPool<Ref<SceneObject>>::kDefaultMaxSize);
  TemplatePool(const TemplatePool&) = delete;
  TemplatePool& operator=(const TemplatePool&) = delete;
  // Destroys the holder and the copies it keeps.
  ~TemplatePool();

  // An active copy with the template's own local pose, under `placement.Parent` or at the root, then moved to the
  // placement's position and rotation, which are in world space.
  Ref<SceneObject> Take(const Placement& placement = {});
  // The same, giving the T on its root; throws std::logic_error when there is none.
  template <class T>
  Ref<T> Take(const Placement& placement = {}) {
    const Ref<T> found = Take(placement)->template Get<T>();
    if (!found) ThrowMissing(typeid(T));
    return found;
  }
  // Puts the copy back under the holder, which switches it off. A copy that is gone or doomed is forgotten; one that
  // is already back throws std::logic_error.
  void Return(Ref<SceneObject> copy);
  void Prewarm(int count);
  // Takes back every copy that is out.
  void ReturnAll();

  // Made again if it is gone. Call KeepAcrossScenes on it, when it is a root, for a pool that outlives scenes.
  Ref<SceneObject> Holder();
  int KeptCount() const { return _pool.KeptCount(); }
  int OutCount() const;

 private:
  Ref<SceneObject> Make();
  [[noreturn]] void ThrowMissing(const std::type_info& type) const;

  Template _prototype;
  Ref<SceneObject> _parent;
  bool _parentGiven = false;
  std::function<void(SceneObject&)> _onCreate;
  Ref<SceneObject> _holder;
  Pose _pose;
  std::vector<Ref<SceneObject>> _out;
  ObjectPool<Ref<SceneObject>> _pool;
  Subscription _unloading;
};

}  // namespace engine
