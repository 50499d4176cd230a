/*
 * Turns the scene's static colliders into a walkable surface and answers path and movement queries
 * on it. Build gathers boxes as triangles, lets Recast sample them into cells and trace polygons,
 * and gives those to Detour for searching. The queries first look for the polygon nearest to their
 * starting point and work from there. What they search lives in _native, which Build sets as its
 * last step, so a failed build leaves the mesh unbuilt and the queries give their empty answers.
 * _version tells holders of a path, such as NavAgent, that the ground has changed.
 */
#include "engine/navigation/nav_mesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "engine/core/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_graph.h"

namespace engine {
namespace {

// Sizes of the fixed arrays that the queries fill; Detour stops at these counts.
constexpr int kMaxPathPolygons = 512;
constexpr int kMaxCorners = 256;
constexpr int kMaxReachable = 2048;
// Build puts this flag on walkable polygons and the query filter demands it, so the two must
// agree.
constexpr unsigned short kWalkable = 1;

// Owners for Recast's and Detour's allocations.
struct FreeHeightfield {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct FreeNavMesh {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct FreeQuery {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// The solid triangles of the static scene, wound so that their normals point out of the shape.
struct Soup {
  // Three floats for each corner, and three indices for each triangle; an index counts corners,
  // not floats.
  std::vector<float> Vertices;
  std::vector<int> Triangles;
  // Starts inside out so that the first corner sets both ends. Without triangles these bounds mean
  // nothing, so callers test for that first.
  Vec3 Min{FLT_MAX}, Max{-FLT_MAX};

  void AddBox(const Pose& pose, Vec3 center, Vec3 half) {
    const int base = static_cast<int>(Vertices.size() / 3);
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
      // The bits of i choose the side on x, y and z: corner 5 is binary 101, so +x, -y, +z.
      const Vec3 local = center + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
      corners[i] = pose.ToWorld(local);
      Vertices.insert(Vertices.end(), {corners[i].x, corners[i].y, corners[i].z});
      Min = glm::min(Min, corners[i]);
      Max = glm::max(Max, corners[i]);
    }
    const Vec3 middle = pose.ToWorld(center);
    // Each row goes round the edge of one face, so its first, second and third corners make one
    // triangle and its first, third and fourth the other.
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& face : kFaces) {
      for (const auto& [a, b, c] : {std::array{face[0], face[1], face[2]}, std::array{face[0], face[2], face[3]}}) {
        const Vec3 normal = Cross(corners[b] - corners[a], corners[c] - corners[a]);
        // The rows are not wound alike, and a mirroring scale flips them all, so each triangle is
        // checked against the box's middle and turned if it faces inward. Recast judges slope by
        // the normal: a floor wound the wrong way would not be walkable.
        const bool outward = Dot(normal, corners[a] - middle) >= 0;
        Triangles.insert(Triangles.end(), {base + a, outward ? base + b : base + c, outward ? base + c : base + b});
      }
    }
  }

  // The box around a collider's shape, in its object's space.
  void Add(const Collider& collider) {
    const Pose& pose = collider.Self().WorldPose();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
      AddBox(pose, box->Center(), box->Size() * 0.5f);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
      // A sphere grows by the largest axis of its scale: undo the pose's own scale on the box.
      const Vec3 scale = pose.Scale;
      // With a radius of 0.5 and a scale of (1, 2, 3) the box reaches 1.5 from its centre on each
      // axis.
      const float radius = sphere->Radius() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
      // The pose given here has a scale of 1, so the centre must be scaled by hand.
      AddBox({pose.Position, pose.Rotation}, scale * sphere->Center(), Vec3(radius));
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
      Vec3 half(capsule->Radius());
      // The direction's value indexes the long axis: radius 0.5 and height 2 along y give half
      // sizes of 0.5, 1, 0.5. A collider of another kind adds nothing.
      half[static_cast<int>(capsule->Direction())] = capsule->Height() * 0.5f;
      AddBox(pose, capsule->Center(), half);
    }
  }
};

// Whether a collider is ground or an obstacle that stays where it is: a walker's own body, whether a mover or the
// collider of a navigation agent, is neither.
bool IsScenery(const Collider& collider, LayerMask layers) {
  const SceneObject& object = collider.Self();
  // The layer is tested as a bit, so layer 3 needs bit 8 in the mask. Rigidbodies stay out because
  // the mesh is a snapshot that does not follow them.
  return collider.IsActiveAndEnabled() && !collider.IsTrigger() && !dynamic_cast<const CharacterMover*>(&collider) &&
         (layers.Bits & (1u << object.Layer())) && !object.GetInParents<Rigidbody>() &&
         !object.GetInParents<NavAgent>();
}

// Recast and Detour take a point as three floats in a row. The pointer lives only as long as the
// vector, so one to a temporary must not outlast its statement.
const float* Raw(const Vec3& v) { return &v.x; }

// The triangles of every scenery collider under `root`.
void Gather(const SceneObject& root, LayerMask layers, Soup& into) {
  for (const Ref<Collider>& collider : root.GetAllInChildren<Collider>()) {
    if (IsScenery(*collider, layers)) into.Add(*collider);
  }
}

}  // namespace

// Sets the area to the bounds of the scenery, widened by the margin on all sides. It reads
// settings.Layers, so those must be chosen first; with no scenery the area stays as it was.
void FitArea(NavMeshSettings& settings, const SceneObject& root, float margin) {
  Soup soup;
  Gather(root, settings.Layers, soup);
  if (soup.Triangles.empty()) return;
  settings.AreaMin = soup.Min - Vec3(margin);
  settings.AreaMax = soup.Max + Vec3(margin);
}

// Measured in all three dimensions, so climbs count, unlike NavAgent::RemainingDistance, which
// measures flat. Fewer than two corners give 0.
float NavPath::Length() const {
  float length = 0;
  for (size_t i = 1; i < Corners.size(); ++i) length += Distance(Corners[i - 1], Corners[i]);
  return length;
}

struct NavMesh::Native {
  // Query keeps a pointer to Mesh. Members are destroyed in reverse order, so Mesh must stay
  // declared before it.
  std::unique_ptr<dtNavMesh, FreeNavMesh> Mesh;
  std::unique_ptr<dtNavMeshQuery, FreeQuery> Query;
  dtQueryFilter Filter;

  // The polygon under or nearest to a point, and the point put onto it.
  std::pair<dtPolyRef, Vec3> Nearest(Vec3 point, Vec3 reach) const {
    dtPolyRef polygon = 0;
    Vec3 nearest = point;
    // The reach is half the search box: (2, 4, 2) looks 2 to each side and 4 up and down. The
    // polygon stays 0 when nothing lies inside, which callers must test.
    Query->findNearestPoly(Raw(point), Raw(reach), &Filter, &polygon, &nearest.x);
    return {polygon, nearest};
  }

  // Of the polygons that can be walked to from `start`, the one with the point nearest to `goal` over the ground.
  std::pair<dtPolyRef, Vec3> NearestReachable(dtPolyRef start, Vec3 from, Vec3 goal) const {
    std::array<dtPolyRef, kMaxReachable> reachable;
    int count = 0;
    // The search spreads from polygon to neighbour, so islands with no link to the start are never
    // found, however close they are to the goal.
    Query->findPolysAroundCircle(start, Raw(from), 1e4f, &Filter, reachable.data(), nullptr, nullptr, &count,
                                 kMaxReachable);
    // Standing still is the answer if the search finds nothing.
    std::pair<dtPolyRef, Vec3> best{start, from};
    float bestGap = FLT_MAX;
    for (int i = 0; i < count; ++i) {
      Vec3 point;
      Query->closestPointOnPoly(reachable[i], Raw(goal), &point.x, nullptr);
      // Height is left out, so a goal high above the ground still draws to the spot beneath it.
      const float gap = Length(Vec2(point.x - goal.x, point.z - goal.z));
      if (gap < bestGap) {
        bestGap = gap;
        best = {reachable[i], point};
      }
    }
    return best;
  }
};

NavMesh::NavMesh() {
  World::Current().SceneUnloading().Subscribe(*this, [this] { Clear(); });
}

// Native is complete only here, so the destructor must be defined here too.
NavMesh::~NavMesh() = default;

bool NavMesh::IsBuilt() const { return _native != nullptr; }

void NavMesh::Clear() {
  if (!_native) return;
  _native.reset();
  // Clearing an empty mesh changes nothing, so the version rises only when ground is really lost.
  ++_version;
}

// Returns false, with the mesh left empty, when there is no scenery, no area or no walkable
// polygon, or when a stage fails. The old mesh is dropped first, so a failure does not bring it
// back.
bool NavMesh::Build(const NavMeshSettings& settings) {
  Clear();
  _settings = settings;
  // Raised even if the build then fails. A rebuild adds 2 in all, counting Clear; agents test only
  // whether the number differs.
  ++_version;

  Soup soup;
  for (SceneObject* root : World::Current().Graph().Roots()) Gather(*root, settings.Layers, soup);
  if (soup.Triangles.empty()) return false;

  rcConfig config{};
  config.cs = settings.CellSize;
  config.ch = settings.CellHeight;
  config.walkableSlopeAngle = settings.MaxSlope;
  // From here on sizes are in cells. Height and radius round up and climb rounds down, so the
  // agent is never taken for smaller or nimbler than it is: with cells 0.2 high, a height of 1.7
  // becomes 9 and a climb of 0.5 becomes 2.
  config.walkableHeight = static_cast<int>(std::ceil(settings.AgentHeight / config.ch));
  config.walkableClimb = static_cast<int>(std::floor(settings.MaxClimb / config.ch));
  config.walkableRadius = static_cast<int>(std::ceil(settings.AgentRadius / config.cs));
  config.maxEdgeLen = static_cast<int>(12 / config.cs);
  config.maxSimplificationError = 1.3f * config.cs;
  // Areas are counted in cells: at a CellSize of 0.25 these come to 10 and 64. Smaller isolated
  // patches than the first are dropped, and regions below the second are merged where they can be.
  config.minRegionArea = static_cast<int>(std::pow(0.8f / config.cs, 2));
  config.mergeRegionArea = static_cast<int>(std::pow(2 / config.cs, 2));
  config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  config.detailSampleDist = 6 * config.cs;
  config.detailSampleMaxError = config.ch;
  const Vec3 min = glm::max(soup.Min, settings.AreaMin), max = glm::min(soup.Max, settings.AreaMax);
  // Flat ground may have no height at all, so y may be equal; without width or depth there would
  // be no cells.
  if (min.x >= max.x || min.y > max.y || min.z >= max.z) return false;
  rcVcopy(config.bmin, Raw(min));
  rcVcopy(config.bmax, Raw(max));
  // The grid's height is its number of cells along z, not y.
  rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

  rcContext context(false);
  const int vertexCount = static_cast<int>(soup.Vertices.size() / 3);
  const int triangleCount = static_cast<int>(soup.Triangles.size() / 3);
  std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
  if (!rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                           config.ch)) {
    LogError("The walkable ground could not be sampled ({} by {} cells)", config.width, config.height);
    return false;
  }
  // Every triangle starts as not walkable, and only those within the slope limit are marked. The
  // steep ones are still rasterized, so they stand as obstacles.
  std::vector<unsigned char> areas(triangleCount, RC_NULL_AREA);
  rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, soup.Vertices.data(), vertexCount, soup.Triangles.data(),
                          triangleCount, areas.data());
  rcRasterizeTriangles(&context, soup.Vertices.data(), vertexCount, soup.Triangles.data(), areas.data(), triangleCount,
                       *solid, config.walkableClimb);
  // This pass makes low steps beside walkable ground walkable, so it must precede the two that
  // remove ledges and places with too little headroom, or it could undo their work.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, FreeCompact> compact(rcAllocCompactHeightfield());
  std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
  std::unique_ptr<rcPolyMesh, FreePolyMesh> polygons(rcAllocPolyMesh());
  std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail(rcAllocPolyMeshDetail());
  // Each stage reads what an earlier one made, and the chain stops at the first failure. Erosion
  // takes the agent's radius off the edges, so a path for its centre keeps its body clear of
  // walls.
  const bool made =
      rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact) &&
      rcErodeWalkableArea(&context, config.walkableRadius, *compact) && rcBuildDistanceField(&context, *compact) &&
      rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea) &&
      rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours) &&
      rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons) &&
      rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist, config.detailSampleMaxError,
                            *detail);
  if (!made || polygons->npolys == 0) return false;
  // The flags are not set by the stages above; without this the filter would refuse every polygon.
  for (int i = 0; i < polygons->npolys; ++i)
    polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? kWalkable : 0;

  dtNavMeshCreateParams params{};
  params.verts = polygons->verts;
  params.vertCount = polygons->nverts;
  params.polys = polygons->polys;
  params.polyAreas = polygons->areas;
  params.polyFlags = polygons->flags;
  params.polyCount = polygons->npolys;
  params.nvp = polygons->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Detour takes these in world units, not in cells as the config does.
  params.walkableHeight = settings.AgentHeight;
  params.walkableRadius = settings.AgentRadius;
  params.walkableClimb = settings.MaxClimb;
  rcVcopy(params.bmin, polygons->bmin);
  rcVcopy(params.bmax, polygons->bmax);
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    LogError("The walkable ground has too many polygons to be searched ({})", polygons->npolys);
    return false;
  }

  auto native = std::make_unique<Native>();
  native->Mesh.reset(dtAllocNavMesh());
  native->Query.reset(dtAllocNavMeshQuery());
  // With this flag the mesh owns the data once init succeeds and frees it with itself; after a
  // failure it still belongs to this method.
  if (dtStatusFailed(native->Mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return false;
  }
  if (dtStatusFailed(native->Query->init(native->Mesh.get(), 4096))) return false;
  native->Filter.setIncludeFlags(kWalkable);
  // Set last, so that no early return leaves a half-made mesh behind.
  _native = std::move(native);
  return true;
}

std::optional<Vec3> NavMesh::NearestPoint(Vec3 point, Vec3 reach) const {
  if (!_native) return std::nullopt;
  const auto [polygon, nearest] = _native->Nearest(point, reach);
  if (!polygon) return std::nullopt;
  return nearest;
}

// The first corner is the start put onto the mesh, which is why an agent walks toward corner 1.
// There are no corners at all when the mesh is unbuilt or the start is out of reach.
NavPath NavMesh::FindPath(Vec3 from, Vec3 to) const {
  NavPath path;
  if (!_native) return path;
  const Vec3 reach(2, 4, 2);
  const auto [startPolygon, start] = _native->Nearest(from, reach);
  if (!startPolygon) return path;
  // A goal far off the mesh still draws the walker as near as it gets: search wider for its end.
  auto [endPolygon, end] = _native->Nearest(to, reach);
  if (!endPolygon) std::tie(endPolygon, end) = _native->Nearest(to, Vec3(40, 20, 40));
  // Nothing even in the wider box: the path is the start alone, marked partial.
  if (!endPolygon) {
    path.Corners = {start};
    path.Partial = true;
    return path;
  }

  std::array<dtPolyRef, kMaxPathPolygons> corridor;
  int corridorSize = 0;
  const dtStatus found = _native->Query->findPath(startPolygon, endPolygon, Raw(start), Raw(end), &_native->Filter,
                                                  corridor.data(), &corridorSize, kMaxPathPolygons);
  if (dtStatusFailed(found) || corridorSize == 0) {
    path.Corners = {start};
    path.Partial = true;
    return path;
  }
  // A corridor that stops short of the goal's polygon ends where it first gets nearest, which is not the nearest
  // reachable point: look for that among every polygon joined to the start, and go there instead.
  const bool cutOff = corridor[corridorSize - 1] != endPolygon;
  if (cutOff) {
    const auto [polygon, point] = _native->NearestReachable(startPolygon, start, to);
    end = point;
    // Replaces the corridor and its size, so that the corners below lead to the new end.
    _native->Query->findPath(startPolygon, polygon, Raw(start), Raw(end), &_native->Filter, corridor.data(),
                             &corridorSize, kMaxPathPolygons);
  }
  const Vec3 reached = end;
  std::array<float, kMaxCorners * 3> corners;
  int cornerCount = 0;
  // Pulls the corridor of polygons tight into the corners where the way bends, ends included.
  _native->Query->findStraightPath(Raw(start), Raw(reached), corridor.data(), corridorSize, corners.data(), nullptr,
                                   nullptr, &cornerCount, kMaxCorners);
  for (int i = 0; i < cornerCount; ++i)
    path.Corners.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
  if (path.Corners.empty()) path.Corners = {start, reached};
  // The goal itself off the mesh (inside a wall's margin) cannot be reached either, though its nearest point can.
  const float offMesh = Length(Vec2(path.End().x - to.x, path.End().z - to.z));
  // With a CellSize of 0.3, a goal 0.1 off the mesh counts as reached and one 0.4 off does not;
  // 0.05 is the least tolerance. Height is not compared.
  path.Partial = cutOff || offMesh > std::max(0.05f, _settings.CellSize);
  return path;
}

// Slides along the mesh's edges instead of crossing them. Without a mesh, or with none near the
// start, it gives back the start unchanged.
Vec3 NavMesh::MoveAlongSurface(Vec3 from, Vec3 to) const {
  if (!_native) return from;
  const auto [polygon, start] = _native->Nearest(from, Vec3(1, 2, 1));
  if (!polygon) return from;
  std::array<dtPolyRef, 16> visited;
  int visitedCount = 0;
  Vec3 result = start;
  _native->Query->moveAlongSurface(polygon, Raw(start), Raw(to), &_native->Filter, &result.x, visited.data(),
                                   &visitedCount, static_cast<int>(visited.size()));
  // The move works in the plane and leaves the height behind, so y is read from the polygon where
  // it ended.
  if (visitedCount > 0) _native->Query->getPolyHeight(visited[visitedCount - 1], Raw(result), &result.y);
  return result;
}

bool NavMesh::Blocked(Vec3 from, Vec3 to) const {
  if (!_native) return true;
  const auto [polygon, start] = _native->Nearest(from, Vec3(1, 2, 1));
  if (!polygon) return true;
  float t = 0;
  Vec3 normal;
  int visited = 0;
  _native->Query->raycast(polygon, Raw(start), Raw(to), &_native->Filter, &t, &normal.x, nullptr, &visited, 0);
  // Detour gives t as a fraction of the way to the wall, and a huge number when the ray meets
  // none. An unset t stays 0 and so counts as blocked, like a start off the mesh.
  return t <= 1;
}

std::vector<std::vector<Vec3>> NavMesh::Polygons() const {
  std::vector<std::vector<Vec3>> outlines;
  if (!_native) return outlines;
  const dtNavMesh& mesh = *_native->Mesh;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    // Slots without a header hold no tile.
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& polygon = tile->polys[p];
      auto& outline = outlines.emplace_back();
      for (int v = 0; v < polygon.vertCount; ++v) {
        // Vertices are shared between polygons, so each index is times three into a flat row of
        // floats.
        const float* vertex = &tile->verts[polygon.verts[v] * 3];
        outline.emplace_back(vertex[0], vertex[1], vertex[2]);
      }
    }
  }
  return outlines;
}

}  // namespace engine
