#pragma once

// A piece of a unit's model that breaks off once the head's health fraction is at or below `HealthLevel`.

#include "engine/scene/scene_object.h"

namespace engine {
class Fields;
}

namespace cast {

using namespace engine;

struct HealthAttachment {
  Ref<SceneObject> Transform;
  float HealthLevel = 0.5f;

  void Describe(Fields& fields);
};

}  // namespace cast
