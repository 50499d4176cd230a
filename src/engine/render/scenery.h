#pragma once

// What the renderer draws: the shapes, cameras, lines and lights that are active and enabled. Components add and
// remove themselves; it holds no GL, so the world keeps it even where nothing is drawn.

#include <algorithm>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Shape;
class Camera;
class Lighting;
class LineRenderer;
class TrailRenderer;
class FacingList;

// Something else that draws itself as shape instances, such as particles. It adds them each frame it is drawn.
class ShapeSource {
 public:
  virtual ~ShapeSource() = default;
  virtual void CollectShapes(class ShapeList& into) const = 0;
};

// Something else that draws camera-facing pieces, such as particles drawn as sprites.
class FacingSource {
 public:
  virtual ~FacingSource() = default;
  virtual void CollectFacing(FacingList& into) const = 0;
};

template <class T>
class Registry {
 public:
  void Add(T* item) { _items.push_back(item); }
  void Remove(T* item) { std::erase(_items, item); }
  const std::vector<T*>& Items() const { return _items; }

 private:
  std::vector<T*> _items;
};

class Scenery : public Object {
 public:
  Registry<Shape> Shapes;
  Registry<Camera> Cameras;
  // The newest enabled one lights the scene.
  Registry<Lighting> Lights;
  Registry<LineRenderer> Lines;
  Registry<TrailRenderer> Trails;
  Registry<const ShapeSource> Sources;
  Registry<const FacingSource> FacingSources;

  // The camera that the player looks through: the enabled one of highest depth, the newest among equals. Null when
  // there is none.
  Camera* MainCamera() const;
  const Lighting* Light() const { return Lights.Items().empty() ? nullptr : Lights.Items().back(); }
};

}  // namespace engine
