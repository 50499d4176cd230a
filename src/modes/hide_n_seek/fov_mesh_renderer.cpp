/*
 * Casts a ring of rays about the fan's object each frame, keeps where they ended in world space,
 * and hands the same points in local space to the fan as its rim.
 */
#include "modes/hide_n_seek/fov_mesh_renderer.h"

#include <cmath>

#include "engine/physics/queries.h"

namespace modes::hide_n_seek {

FovMeshRenderer::FovMeshRenderer(Ref<FanRenderer> mesh, Lifetime& token, const WatcherSettings& settings)
    : _mesh(mesh),
      _token(token),
      _layerMask(settings._layerMask),
      _resolution(settings._resolution),
      _segmentsOfView(settings._segmentsOfView),
      _baseRadius(settings._baseRadius),
      _bonusRadius(settings._bonusRadius) {
  _mesh->SetClosed(true);
  _mesh->SetRim({});
}

void FovMeshRenderer::Init() {
  // A negative resolution would turn into a huge size_t, so it is held at zero.
  const size_t rays = static_cast<size_t>(std::max(_resolution, 0));
  _vertices.reserve(rays);
  _hitPositions.reserve(rays);
  _token.Run(RayLoop());
}

void FovMeshRenderer::SetColor(Color color) {
  if (_mesh) _mesh->SetColor(color);
}

Task<> FovMeshRenderer::RayLoop() {
  while (true) {
    co_await NextFrame();
    Cast();
  }
}

void FovMeshRenderer::Cast() {
  if (!_mesh) return;
  const SceneObject& origin = _mesh->Self();
  const Vec3 eye = origin.Position();
  _hitPositions.clear();
  const float step = 360.0f / static_cast<float>(std::max(_resolution, 1));
  // With a resolution of 72 and 12 segments the step is 5 and half is 6, so rays 0 to 11 take the
  // long reach, from 30 degrees on one side of the view angle to 25 on the other.
  const int half = _segmentsOfView / 2;
  for (int i = 0; i < _resolution; ++i) {
    // Ray i looks along view angle Angel - step (i - half): the cone's rays first, then the base circle's.
    const float theta = step * static_cast<float>(i - half) - _angel + 180;
    const float phi = -theta * 0.017453292f;
    const float reach = i < _segmentsOfView ? _baseRadius + _bonusRadius : _baseRadius;
    const Vec3 along(std::cos(phi), 0, std::sin(phi));
    const std::optional<RaycastHit> hit = Raycast({eye, along}, reach, {.Layers = _layerMask, .HitTriggers = false});
    _hitPositions.push_back(hit ? hit->Point : eye + along * reach);
  }
  _vertices.clear();
  for (const Vec3& point : _hitPositions) _vertices.push_back(origin.ToLocal(point));
  _mesh->SetRim(_vertices);
}

}  // namespace modes::hide_n_seek
