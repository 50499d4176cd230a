#pragma once

// A watcher's view cone as the player sees it: every frame, one ray round the full circle per step of its resolution,
// the long ones in the cone round the view angle and the short ones closing the base circle, each stopped by the
// first wall it meets; the fan drawn through where they ended. It works from the fan's own object, which stands a
// little over the watcher's feet so that its rays skim over the floor and its drawing never fights with it.
//
// The loop belongs to the watcher: it runs while the watcher is switched off too (a camera after the win goes on
// casting), and ends with it.

#include <vector>

#include "engine/render/fan_renderer.h"
#include "engine/tasks/task.h"
#include "modes/hide_n_seek/watcher_view.h"

namespace modes::hide_n_seek {

class FovMeshRenderer {
 public:
  FovMeshRenderer(Ref<FanRenderer> mesh, Lifetime& token, const WatcherSettings& settings);

  // Makes room for the rays and starts casting them, from the next frame on.
  void Init();
  // The view angle the cone is cast round; the watcher writes it every frame.
  float Angel() const { return _angel; }
  void SetAngel(float angle) { _angel = angle; }
  // This cone's own colour.
  void SetColor(Color color);
  // Where each ray of the last cast ended, in the world.
  const std::vector<Vec3>& HitPositions() const { return _hitPositions; }
  // Casts now, as the loop does each frame.
  void Cast();

 private:
  Task<> RayLoop();

  Ref<FanRenderer> _mesh;
  Lifetime& _token;
  LayerMask _layerMask;
  int _resolution;
  int _segmentsOfView;
  float _baseRadius;
  float _bonusRadius;
  std::vector<Vec3> _vertices;
  std::vector<Vec3> _hitPositions;
  float _angel = 0;
};

}  // namespace modes::hide_n_seek
