#pragma once

// The ground that walkers can cross, worked out from the scene's static colliders: one per world,
// SystemOf<NavMesh>(). It is built when asked, once a level is placed (and again after a wall has moved); a scene
// unload clears it.
//
//   SystemOf<NavMesh>().Build();                       // after the level's objects are in place
//   const NavPath path = SystemOf<NavMesh>().FindPath(from, to);
//   if (path.Partial) ...                              // the goal is cut off: the path ends as near as it gets
//
// The colliders it reads are the static, solid, switched-on ones of the settings' layers: triggers, colliders on a
// body (ragdolls, crates, doors that swing), walking characters' movers and the colliders of navigation agents are
// left out, so heroes and guards never carve holes in the ground they walk on. Spheres and capsules count as the boxes
// around them.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/scene/layers.h"

namespace engine {

class SceneObject;

struct NavMeshSettings {
  // The walker the mesh is cut for: it keeps its radius from every wall.
  float AgentRadius = 0.4f;
  float AgentHeight = 1.8f;
  // The highest ledge walked onto, and the steepest slope, in degrees.
  float MaxClimb = 0.3f;
  float MaxSlope = 45;
  // The size of the grid the ground is sampled on: finer is truer and slower.
  float CellSize = 0.1f;
  float CellHeight = 0.02f;
  // The layers whose colliders are ground or obstacles.
  LayerMask Layers = LayerMask::All();
  // Only the ground inside this box is meshed (a level's own yard, not the whole backdrop around it).
  Vec3 AreaMin{-100, -20, -100};
  Vec3 AreaMax{100, 50, 100};
};

// Fits the settings' area to the box round the solid static colliders under `root` that they would read, grown by
// `margin` on every side: a level's own yard is meshed, and none of the ground beyond its walls, which makes a rebuild
// (after a door opens) quick. A root with no such collider leaves the area as it was.
void FitArea(NavMeshSettings& settings, const SceneObject& root, float margin = 1);

// A way across the mesh: its corners from the start to the end, both included.
struct NavPath {
  std::vector<Vec3> Corners;
  // The goal could not be reached: the path ends at the reachable point nearest to it.
  bool Partial = false;

  bool Found() const { return !Corners.empty(); }
  Vec3 End() const { return Corners.back(); }
  float Length() const;
};

class NavMesh final : public Object {
 public:
  NavMesh();
  ~NavMesh() override;

  // Rebuilds the mesh from the colliders as they stand now. False, with nothing walkable, when no ground was found.
  bool Build(const NavMeshSettings& settings = {});
  void Clear();
  bool IsBuilt() const;
  // Rises with every build and clear, so that an agent knows its path was made on an older mesh.
  int Version() const { return _version; }
  const NavMeshSettings& Settings() const { return _settings; }

  // The point of the mesh nearest to `point` within `reach` on each axis (half the box searched), if any.
  std::optional<Vec3> NearestPoint(Vec3 point, Vec3 reach = {2, 4, 2}) const;
  // The shortest way from `from` to `to`, both first put onto the mesh. Empty when the start is off the mesh.
  NavPath FindPath(Vec3 from, Vec3 to) const;
  // Moves a point on the mesh toward `to` along the ground, stopping at the edges it meets, so that a walker
  // pushed off its path slides along a wall rather than through it. `from` is returned unchanged off the mesh.
  Vec3 MoveAlongSurface(Vec3 from, Vec3 to) const;
  // Whether a straight walk over the ground from `from` to `to` meets an edge of the mesh.
  bool Blocked(Vec3 from, Vec3 to) const;

  // The walkable polygons' outlines, for debugging pictures.
  std::vector<std::vector<Vec3>> Polygons() const;

 private:
  struct Native;

  NavMeshSettings _settings;
  std::unique_ptr<Native> _native;
  int _version = 0;
};

}  // namespace engine
