#pragma once

// Camera-facing geometry gathered for one drawn frame: ribbons for lines and trails, and soft round sprites for
// particles. Each piece is sorted by its distance to the eye together with the scene's transparent shapes, and runs
// of pieces with no shape between them draw in one call.

#include <span>
#include <vector>

#include "engine/math/math.h"

namespace engine {

// One point of a ribbon, in world space.
struct StripPoint {
  Vec3 Position;
  // The full width across, in world units.
  float Width = 0.1f;
  Color Tint;
};

struct FacingVertex {
  Vec3 Position;
  // Linear light, straight alpha.
  Vec4 Tint;
  // x, y: where the vertex lies within the piece's round outline, which ends at length 1; z: how much of that
  // outline fades softly, 0 hard to 1 soft all the way from the centre.
  Vec3 Outline;
};

// Colour keys spread evenly over 0..1, blended in between; white when there are none.
Color ColorAlong(std::span<const Color> keys, float at);

class FacingList {
 public:
  struct Piece {
    float Depth = 0;
    int First = 0;
    int Count = 0;
  };

  // The eye, and the camera's right and up axes, which sprites lie along.
  FacingList(Vec3 eye, Vec3 right, Vec3 up);

  // A ribbon through the points, turned about its length to face the eye. Points closer together than a hundred
  // thousandth are one; fewer than two distinct points draw nothing. Round ends add a half disc at each end.
  void Strip(std::span<const StripPoint> points, bool roundEnds, float softness);
  // Flat triangles from `origin` to each pair of neighbouring rim points, the last back to the first when `closed`:
  // a fan of one colour, such as a view cone lying on the ground. Fewer than two rim points draw nothing.
  void Fan(Vec3 origin, std::span<const Vec3> rim, bool closed, Color tint);
  // A round sprite of that diameter.
  void Sprite(Vec3 centre, float size, Color tint, float softness) { Sprite(centre, Vec2(size), tint, softness); }
  // An oval one, `size.x` across the screen and `size.y` up it.
  void Sprite(Vec3 centre, Vec2 size, Color tint, float softness);

  // Far to near, with each piece's vertices together in that order. Call once, after gathering.
  void Sort();
  const std::vector<FacingVertex>& Vertices() const { return _vertices; }
  const std::vector<Piece>& Pieces() const { return _pieces; }
  bool Empty() const { return _pieces.empty(); }

 private:
  void Add(Vec3 position, Color tint, Vec2 outline, float softness);
  void Cap(Vec3 centre, Vec3 side, Vec3 outward, float halfWidth, Color tint, float softness);
  void EndPiece(int first, Vec3 centre);

  Vec3 _eye;
  Vec3 _right;
  Vec3 _up;
  std::vector<FacingVertex> _vertices;
  std::vector<Piece> _pieces;
};

}  // namespace engine
