#include "engine/render/shape.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "engine/render/scenery.h"
#include "engine/scene/world.h"

namespace engine {
namespace {
// What fire leaves: a warm, sooty black rather than the ink of the palette.
constexpr Color kCharcoal{0.17f, 0.15f, 0.15f, 1};
}  // namespace

REGISTER_TYPE(Shape);
REGISTER_TYPE(IconView);

void IconView::Describe(Fields& fields) { FIELD(_turn); }

void Shape::Describe(Fields& fields) {
  FIELD(_kind);
  FIELD(_size);
  // Where the shape sits and turns on its object, so that one object can carry a few of them.
  FIELD(_offset);
  FIELD(_rotation);
  FIELD(_cornerRadius);
  FIELD(_color);
  FIELD(_emissive);
  FIELD(_gloss);
  FIELD(_castsShadow);
  FIELD(_inIcon);
  fields.Check(_size.x >= 0 && _size.y >= 0 && _size.z >= 0, "a shape's size cannot be negative");
  fields.Check(_cornerRadius >= 0, "a corner radius cannot be negative");
  fields.Check(_emissive >= 0 && _gloss >= 0 && _gloss <= 1, "emissive is at least 0, and gloss within 0..1");
}

void Shape::EnableStep() { SystemOf<Scenery>().Shapes.Add(this); }
void Shape::DisableStep() { SystemOf<Scenery>().Shapes.Remove(this); }

Mat4 PoseMatrix(const Pose& pose) {
  Mat4 matrix = glm::mat4_cast(pose.Rotation);
  matrix[0] *= pose.Scale.x;
  matrix[1] *= pose.Scale.y;
  matrix[2] *= pose.Scale.z;
  matrix[3] = Vec4(pose.Position, 1);
  return matrix;
}

ShapeInstance Shape::Instance() const {
  const Pose pose = Self().WorldPose() * Pose{_offset, _rotation, Vec3(1)};
  const float kept = 1 - _scorch;
  const Color color = Lerp(_color, kCharcoal.WithAlpha(_color.A), _scorch);
  return {_kind, PoseMatrix(pose), _size, _cornerRadius, {color, _emissive * kept, _gloss * kept}, _castsShadow};
}

Camera* Scenery::MainCamera() const {
  Camera* best = nullptr;
  for (Camera* camera : Cameras.Items())
    if (!best || camera->Depth() >= best->Depth()) best = camera;
  return best;
}

}  // namespace engine
