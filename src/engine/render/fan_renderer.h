#pragma once

// A flat fan of one colour round its object's origin, drawn unlit and see-through in the scene's haze, sorted with
// the transparent shapes: a guard's view cone on the ground, its rim where each ray of sight stopped. The rim is in
// the object's own space and may be rebuilt every frame; lift the object a little off the ground it lies on, so that
// the two never fight over the same depth. In content:
// {"FanRenderer": {"_color": "amber 0.35", "_rim": [[1, 0, 0], [0, 0, 1], [-1, 0, 0]], "_closed": false}}

#include <span>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/scenery.h"
#include "engine/scene/component.h"

namespace engine {

class FanRenderer final : public Component, public FacingSource {
 public:
  void Describe(Fields& fields) override;
  void EnableStep() override;
  void DisableStep() override;

  // Replaces the rim, keeping the storage: a rim rebuilt every frame allocates nothing once it has its size.
  void SetRim(std::span<const Vec3> rim) { _rim.assign(rim.begin(), rim.end()); }
  const std::vector<Vec3>& Rim() const { return _rim; }
  // Whether the last rim point joins the first, closing the fan into a disc.
  bool Closed() const { return _closed; }
  void SetClosed(bool closed) { _closed = closed; }
  // This fan's own colour; its alpha is how much of what lies under shows through.
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }

  void CollectFacing(FacingList& into) const override;

 private:
  std::vector<Vec3> _rim;
  bool _closed = true;
  Color _color{1, 1, 1, 0.4f};
  // The rim in world space, kept to be reused.
  mutable std::vector<Vec3> _world;
};

}  // namespace engine
