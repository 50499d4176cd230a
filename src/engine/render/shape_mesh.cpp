#include "engine/render/shape_mesh.h"

namespace engine {
namespace {

void Vertex(MeshData& mesh, Vec3 position, Vec3 normal, Vec3 round) {
  mesh.Vertices.insert(mesh.Vertices.end(),
                       {position.x, position.y, position.z, normal.x, normal.y, normal.z, round.x, round.y, round.z});
}

uint16_t NextIndex(const MeshData& mesh) { return static_cast<uint16_t>(mesh.Vertices.size() / 9); }

void Quad(MeshData& mesh, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  mesh.Indices.insert(mesh.Indices.end(), {a, b, c, a, c, d});
}

// A point on the face across `axis` at `side`, with `u` and `v` along the next two axes in turn.
Vec3 OnFace(int axis, float side, float u, float v) {
  Vec3 point;
  point[axis] = side;
  point[(axis + 1) % 3] = u;
  point[(axis + 2) % 3] = v;
  return point;
}

// One axis of a rounded face: the samples of the rounded half toward -1, then again from the middle toward +1, so the
// two copies of the middle line are drawn apart into the flat part of the face.
std::vector<std::pair<float, float>> Samples(int steps) {
  std::vector<std::pair<float, float>> samples;
  for (int k = 0; k <= steps; ++k) samples.emplace_back(-1 + float(k) / steps, -1.0f);
  for (int k = 0; k <= steps; ++k) samples.emplace_back(float(k) / steps, 1.0f);
  return samples;
}

}  // namespace

MeshData RoundedBoxMesh(int steps) {
  MeshData mesh;
  const auto samples = Samples(std::max(steps, 1));
  const int count = static_cast<int>(samples.size());
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      const uint16_t first = NextIndex(mesh);
      for (const auto& [sv, cv] : samples)
        for (const auto& [su, cu] : samples) {
          const Vec3 corner = OnFace(axis, side, cu, cv);
          // Tangents spread the points evenly over the rounded part.
          const Vec3 even = OnFace(axis, side, std::tan(su * kPi / 4), std::tan(sv * kPi / 4));
          const Vec3 normal = Normalized(even);
          Vertex(mesh, corner, normal, normal);
        }
      for (int j = 0; j + 1 < count; ++j)
        for (int i = 0; i + 1 < count; ++i) {
          const auto at = [&](int x, int y) { return static_cast<uint16_t>(first + y * count + x); };
          // Every face is wound the same way seen from outside.
          if (side > 0)
            Quad(mesh, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
          else
            Quad(mesh, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
  }
  return mesh;
}

MeshData CubeMesh() {
  MeshData mesh;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      const uint16_t first = NextIndex(mesh);
      const Vec3 normal = OnFace(axis, side, 0, 0);
      for (const auto& [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
        Vertex(mesh, OnFace(axis, side, float(su), float(sv)), normal, Vec3(0));
      }
      if (side > 0)
        Quad(mesh, first, uint16_t(first + 3), uint16_t(first + 2), uint16_t(first + 1));
      else
        Quad(mesh, first, uint16_t(first + 1), uint16_t(first + 2), uint16_t(first + 3));
    }
  }
  return mesh;
}

namespace {

// A tube from radius `bottom` at y = -1 to `top` at y = 1, with its caps.
MeshData Tube(int segments, float bottom, float top) {
  MeshData mesh;
  segments = std::max(segments, 3);
  const float slope = (bottom - top) / 2;
  for (int i = 0; i <= segments; ++i) {
    const float angle = 2 * kPi * float(i) / segments;
    const Vec3 out(std::cos(angle), 0, std::sin(angle));
    const Vec3 normal = Normalized(out + Vec3(0, slope, 0));
    Vertex(mesh, out * bottom + Vec3(0, -1, 0), normal, Vec3(0));
    Vertex(mesh, out * top + Vec3(0, 1, 0), normal, Vec3(0));
  }
  for (int i = 0; i < segments; ++i) {
    const auto a = static_cast<uint16_t>(i * 2);
    Quad(mesh, a, uint16_t(a + 1), uint16_t(a + 3), uint16_t(a + 2));
  }
  for (float y : {-1.0f, 1.0f}) {
    const float radius = y < 0 ? bottom : top;
    if (radius <= 0) continue;
    const uint16_t centre = NextIndex(mesh);
    Vertex(mesh, Vec3(0, y, 0), Vec3(0, y, 0), Vec3(0));
    for (int i = 0; i < segments; ++i) {
      const float angle = 2 * kPi * float(i) / segments;
      Vertex(mesh, Vec3(std::cos(angle) * radius, y, std::sin(angle) * radius), Vec3(0, y, 0), Vec3(0));
    }
    for (int i = 0; i < segments; ++i) {
      const auto a = static_cast<uint16_t>(centre + 1 + i);
      const auto b = static_cast<uint16_t>(centre + 1 + (i + 1) % segments);
      // Wound so that each cap faces out of the tube, as its sides do.
      if (y > 0)
        mesh.Indices.insert(mesh.Indices.end(), {centre, a, b});
      else
        mesh.Indices.insert(mesh.Indices.end(), {centre, b, a});
    }
  }
  return mesh;
}

}  // namespace

MeshData CylinderMesh(int segments) { return Tube(segments, 1, 1); }
MeshData ConeMesh(int segments) { return Tube(segments, 1, 0); }

MeshData MeshFor(ShapeKind kind, int detail, bool rounded) {
  constexpr int kSegments[kDetailLevels] = {10, 16, 28};
  detail = std::clamp(detail, 0, kDetailLevels - 1);
  switch (kind) {
    case ShapeKind::Box:
      return rounded ? RoundedBoxMesh(detail + 1) : CubeMesh();
    case ShapeKind::Cylinder:
      return CylinderMesh(kSegments[detail]);
    case ShapeKind::Cone:
      return ConeMesh(kSegments[detail]);
  }
  return CubeMesh();
}

}  // namespace engine
