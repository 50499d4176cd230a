#pragma once

// The one mesh nearly everything is made of: a box with a corner radius, which with a radius of half its smallest
// side becomes a capsule or a sphere; plus cylinders and cones. All shapes of a kind draw in one call.

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

enum class ShapeKind { Box, Cylinder, Cone };

// How a shape catches the light.
struct Material {
  Color Tint;
  // 0 is lit only by the scene; 1 glows at its full colour.
  float Emissive = 0;
  // 0 is matt; 1 has a small, sharp highlight.
  float Gloss = 0.2f;
};

// One shape to draw, in world space. Size is the full extent along each local axis.
struct ShapeInstance {
  ShapeKind Kind = ShapeKind::Box;
  Mat4 Transform{1};
  Vec3 Size{1};
  float CornerRadius = 0;
  Material Look;
  bool CastsShadow = true;
};

// The matrix of a pose: rotation and scale, then the position.
Mat4 PoseMatrix(const Pose& pose);

// Shape instances gathered for one frame.
class ShapeList {
 public:
  void Add(const ShapeInstance& shape) { _shapes.push_back(shape); }
  void Clear() { _shapes.clear(); }
  const std::vector<ShapeInstance>& Items() const { return _shapes; }

 private:
  std::vector<ShapeInstance> _shapes;
};

// In content: {"Shape": {"_size": [1, 0.2, 1], "_cornerRadius": 0.05, "_color": "wood", "_gloss": 0.1}}. A
// cylinder or a cone stands along y, its size giving the diameters across x and z.
class Shape : public Component {
 public:
  void Describe(Fields& fields) override;
  void EnableStep() override;
  void DisableStep() override;

  ShapeKind Kind() const { return _kind; }
  Vec3 Size() const { return _size; }
  void SetSize(Vec3 size) { _size = size; }
  float CornerRadius() const { return _cornerRadius; }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  float Emissive() const { return _emissive; }
  // How far fire has charred it, 0..1: its colour goes toward charcoal and its shine and glow go out. 0 undoes it.
  float Scorch() const { return _scorch; }
  void SetScorch(float amount) { _scorch = Clamp01(amount); }

  // The instance in world space, where the object stands now.
  ShapeInstance Instance() const;
  // Drawn in the scene but left out of the figure's icon: a health bar over a head, say.
  bool InIcon() const { return _inIcon; }

 private:
  ShapeKind _kind = ShapeKind::Box;
  Vec3 _size{1};
  Vec3 _offset{0};
  Quat _rotation;
  float _cornerRadius = 0;
  Color _color;
  float _emissive = 0;
  float _gloss = 0.2f;
  bool _castsShadow = true;
  bool _inIcon = true;
  float _scorch = 0;
};

// On a template's root: how the figure is turned for its icon, for one that the icon's view, from the front and a
// little above, would show edge-on (a person facing +x, say). In content: {"IconView": {"_turn": [0, 70, 0]}}.
class IconView final : public Component {
 public:
  void Describe(Fields& fields) override;
  Quat Turn() const { return _turn; }

 private:
  Quat _turn;
};

}  // namespace engine
