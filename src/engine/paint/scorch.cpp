/*
 * Passes one burn amount, unchanged, to each shape that GetAllInChildren finds.
 */
#include "engine/paint/scorch.h"

#include "engine/render/shape.h"

namespace engine {

void Scorch(SceneObject& root, float amount) {
  for (const Ref<Shape>& shape : root.GetAllInChildren<Shape>()) shape->SetScorch(amount);
}

}  // namespace engine
