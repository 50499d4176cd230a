/*
 * Builds one triangle list out of ribbons, fans and sprites. Each shape notes the current vertex
 * count, appends its triangles through Add, and closes with EndPiece, which records the run and
 * its distance to the eye. Sort then orders those runs far to near and rebuilds the vertices in
 * the same order, so neighbouring pieces are also neighbours in memory and can be drawn as one
 * range.
 */
#include "engine/render/facing_list.h"

#include <algorithm>

#include "engine/render/shape_pass.h"

namespace engine {
namespace {

// Triangles in each half disc of a round end.
constexpr int kCapSegments = 8;
constexpr float kSamePoint = 1e-5f;

}  // namespace

Color ColorAlong(std::span<const Color> keys, float at) {
  if (keys.empty()) return {};
  // With three keys, 0.75 gives place 1.5: halfway between keys 1 and 2. At 1 the place is 2, and
  // both indices stop at the last key.
  const float place = Clamp01(at) * static_cast<float>(keys.size() - 1);
  const size_t key = std::min(static_cast<size_t>(place), keys.size() - 1);
  const size_t next = std::min(key + 1, keys.size() - 1);
  return Lerp(keys[key], keys[next], place - static_cast<float>(key));
}

FacingList::FacingList(Vec3 eye, Vec3 right, Vec3 up) : _eye(eye), _right(right), _up(up) {}

void FacingList::Add(Vec3 position, Color tint, Vec2 outline, float softness) {
  _vertices.push_back({position, Vec4(Linear(tint), tint.A), Vec3(outline, softness)});
}

// `first` must be the vertex count from before the shape's first Add. A shape that added nothing
// leaves no piece.
void FacingList::EndPiece(int first, Vec3 centre) {
  const int count = static_cast<int>(_vertices.size()) - first;
  if (count > 0) _pieces.push_back({Distance(centre, _eye), first, count});
}

void FacingList::Cap(Vec3 centre, Vec3 side, Vec3 outward, float halfWidth, Color tint, float softness) {
  // From +side round through `outward` to -side, so the outline's x matches the ribbon's across.
  for (int i = 0; i < kCapSegments; ++i) {
    const float a = kPi * static_cast<float>(i) / kCapSegments, b = kPi * static_cast<float>(i + 1) / kCapSegments;
    // The same cosine and sine place the rim vertex and serve as its outline, so the outline has
    // length 1 all along the rim and the cap fades like the ribbon's edges.
    const Vec2 ua(std::cos(a), std::sin(a)), ub(std::cos(b), std::sin(b));
    Add(centre, tint, {0, 0}, softness);
    Add(centre + (side * ua.x + outward * ua.y) * halfWidth, tint, ua, softness);
    Add(centre + (side * ub.x + outward * ub.y) * halfWidth, tint, ub, softness);
  }
}

void FacingList::Fan(Vec3 origin, std::span<const Vec3> rim, bool closed, Color tint) {
  if (rim.size() < 2) return;
  const int first = static_cast<int>(_vertices.size());
  Vec3 centre = origin;
  // Four rim points make three triangles when open and four when closed, where the modulo below
  // leads the last edge back to point 0.
  const size_t edges = closed ? rim.size() : rim.size() - 1;
  for (size_t i = 0; i < edges; ++i) {
    // A zero outline on all three corners keeps the fan at full tint up to its edges.
    Add(origin, tint, {0, 0}, 0);
    Add(rim[i], tint, {0, 0}, 0);
    Add(rim[(i + 1) % rim.size()], tint, {0, 0}, 0);
    centre += rim[i];
  }
  // The sum holds the origin and one rim point per edge, hence the divisor.
  EndPiece(first, centre / static_cast<float>(edges + 1));
}

void FacingList::Strip(std::span<const StripPoint> points, bool roundEnds, float softness) {
  std::vector<StripPoint> kept;
  kept.reserve(points.size());
  // Repeated points would leave no direction to normalize for the side.
  for (const StripPoint& point : points)
    if (kept.empty() || Distance(kept.back().Position, point.Position) > kSamePoint) kept.push_back(point);
  if (kept.size() < 2) return;
  // Each point's side: across its direction of travel and across the line of sight.
  std::vector<Vec3> sides(kept.size());
  Vec3 centre(0);
  for (size_t i = 0; i < kept.size(); ++i) {
    // Inner points take the direction from the previous to the next point, ends from their single
    // neighbour.
    const Vec3 along = Normalized(kept[std::min(i + 1, kept.size() - 1)].Position - kept[i == 0 ? 0 : i - 1].Position);
    Vec3 side = Cross(along, _eye - kept[i].Position);
    // Seen end on, any side will do.
    if (LengthSquared(side) < kEpsilon * kEpsilon) side = Cross(along, _up);
    sides[i] = Normalized(side);
    centre += kept[i].Position;
  }
  centre /= static_cast<float>(kept.size());
  const int first = static_cast<int>(_vertices.size());
  for (size_t i = 0; i + 1 < kept.size(); ++i) {
    // Both segments at a joint use that point's one side vector, so their edges meet without a
    // gap.
    const StripPoint &a = kept[i], &b = kept[i + 1];
    const Vec3 aLeft = a.Position - sides[i] * a.Width * 0.5f, aRight = a.Position + sides[i] * a.Width * 0.5f;
    const Vec3 bLeft = b.Position - sides[i + 1] * b.Width * 0.5f, bRight = b.Position + sides[i + 1] * b.Width * 0.5f;
    Add(aLeft, a.Tint, {-1, 0}, softness);
    Add(aRight, a.Tint, {1, 0}, softness);
    Add(bLeft, b.Tint, {-1, 0}, softness);
    Add(aRight, a.Tint, {1, 0}, softness);
    Add(bRight, b.Tint, {1, 0}, softness);
    Add(bLeft, b.Tint, {-1, 0}, softness);
  }
  if (roundEnds) {
    const auto outward = [&](size_t at, size_t from) {
      const Vec3 toEye = Normalized(_eye - kept[at].Position);
      const Vec3 away = kept[at].Position - kept[from].Position;
      // Taking out the part along the line of sight makes the cap face the eye, even where the
      // ribbon runs towards it.
      return Normalized(away - toEye * Dot(away, toEye));
    };
    const StripPoint &head = kept.front(), &tail = kept.back();
    Cap(head.Position, sides.front(), outward(0, 1), head.Width * 0.5f, head.Tint, softness);
    Cap(tail.Position, sides.back(), outward(kept.size() - 1, kept.size() - 2), tail.Width * 0.5f, tail.Tint, softness);
  }
  EndPiece(first, centre);
}

void FacingList::Sprite(Vec3 centre, Vec2 size, Color tint, float softness) {
  if (size.x <= 0 || size.y <= 0 || tint.A <= 0) return;
  const int first = static_cast<int>(_vertices.size());
  const Vec3 right = _right * size.x * 0.5f, up = _up * size.y * 0.5f;
  const Vec3 corners[] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
  // Corners have length 1.41, beyond the outline's end at 1, so only the ellipse inside the quad
  // shows.
  const Vec2 outlines[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int index : {0, 1, 2, 0, 2, 3}) Add(corners[index], tint, outlines[index], softness);
  EndPiece(first, centre);
}

void FacingList::Sort() {
  // Stable, so pieces at equal distance keep the order they were added in.
  std::stable_sort(_pieces.begin(), _pieces.end(), [](const Piece& a, const Piece& b) { return a.Depth > b.Depth; });
  std::vector<FacingVertex> sorted;
  sorted.reserve(_vertices.size());
  for (Piece& piece : _pieces) {
    // The old start has to be read before First is overwritten with the new one; `_vertices` stays
    // untouched until the loop is done.
    const auto start = _vertices.begin() + piece.First;
    piece.First = static_cast<int>(sorted.size());
    sorted.insert(sorted.end(), start, start + piece.Count);
  }
  _vertices = std::move(sorted);
}

}  // namespace engine
