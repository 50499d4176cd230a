/*
 * Offers a flat fan to the scene's facing geometry from EnableStep until DisableStep; on
 * collection, its local rim is moved into the world by the current pose, whose position is the
 * fan's origin.
 */
#include "engine/render/fan_renderer.h"

#include "engine/content/fields.h"
#include "engine/render/facing_list.h"
#include "engine/scene/world.h"

namespace engine {

REGISTER_TYPE(FanRenderer);

void FanRenderer::Describe(Fields& fields) {
  FIELD(_rim);
  FIELD(_closed);
  FIELD(_color);
}

void FanRenderer::EnableStep() { SystemOf<Scenery>().FacingSources.Add(this); }
void FanRenderer::DisableStep() { SystemOf<Scenery>().FacingSources.Remove(this); }

void FanRenderer::CollectFacing(FacingList& into) const {
  if (_rim.size() < 2 || _color.A <= 0) return;
  const Pose& pose = Self().WorldPose();
  // Kept between calls so its storage is reused.
  _world.resize(_rim.size());
  for (size_t i = 0; i < _rim.size(); ++i) _world[i] = pose.ToWorld(_rim[i]);
  into.Fan(pose.Position, _world, _closed, _color);
}

}  // namespace engine
