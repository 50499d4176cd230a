#pragma once

// Tweens of a scene object's pose. Each is owned by the object, so it ends when the object is destroyed; LinkTo ties
// it to another owner as well. The start is read when the tween starts, after its delay.

#include "engine/tween/tween.h"

namespace engine {

class SceneObject;

enum class PoseSpace { World, Local };

Tween MoveTo(SceneObject& object, Vec3 to, float seconds, PoseSpace space = PoseSpace::World);
// Turns the shortest way.
Tween RotateTo(SceneObject& object, Quat to, float seconds, PoseSpace space = PoseSpace::World);
// The local scale.
Tween ScaleTo(SceneObject& object, Vec3 to, float seconds);

}  // namespace engine
