/*
 * Builds pose tweens by handing TweenTo a getter, a setter, the end value and the owning object.
 * Getter and setter must use the same space, or the start value would not fit the values written.
 */
#include "engine/tween/object_tween.h"

#include "engine/scene/scene_object.h"

namespace engine {

Tween MoveTo(SceneObject& object, Vec3 to, float seconds, PoseSpace space) {
  // Captured as a Ref, not a raw pointer, because LinkTo and handles can keep the tween's core
  // around after the object has gone.
  const Ref<SceneObject> target = &object;
  if (space == PoseSpace::Local) {
    return TweenTo(
        object, [target] { return target->LocalPosition(); }, [target](Vec3 at) { target->SetLocalPosition(at); }, to,
        seconds);
  }
  return TweenTo(
      object, [target] { return target->Position(); }, [target](Vec3 at) { target->SetPosition(at); }, to, seconds);
}

Tween RotateTo(SceneObject& object, Quat to, float seconds, PoseSpace space) {
  const Ref<SceneObject> target = &object;
  if (space == PoseSpace::Local) {
    return TweenTo(
        object, [target] { return target->LocalRotation(); }, [target](Quat turn) { target->SetLocalRotation(turn); },
        to, seconds);
  }
  return TweenTo(
      object, [target] { return target->Rotation(); }, [target](Quat turn) { target->SetRotation(turn); }, to, seconds);
}

Tween ScaleTo(SceneObject& object, Vec3 to, float seconds) {
  const Ref<SceneObject> target = &object;
  return TweenTo(
      object, [target] { return target->LocalScale(); }, [target](Vec3 scale) { target->SetLocalScale(scale); }, to,
      seconds);
}

}  // namespace engine
