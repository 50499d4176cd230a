#pragma once

// The unit meshes that shapes are drawn with. A vertex is (position, normal, round): the shader places it at
// position * (half size - corner radius) + round * corner radius, so one mesh serves every size and radius.

#include <cstdint>
#include <vector>

#include "engine/render/shape.h"

namespace engine {

struct MeshData {
  // Nine floats a vertex.
  std::vector<float> Vertices;
  std::vector<uint16_t> Indices;

  int Triangles() const { return static_cast<int>(Indices.size() / 3); }
};

// Coarse to fine. A box of corner radius 0 always takes the plain cube.
inline constexpr int kDetailLevels = 3;

// A box with rounded edges: every face a grid of (2 * steps + 1)^2 quads, so 1 step gives 108 triangles.
MeshData RoundedBoxMesh(int steps);
// Twelve triangles.
MeshData CubeMesh();
// Along y from -1 to 1, of radius 1; a cone narrows to its tip at y = 1.
MeshData CylinderMesh(int segments);
MeshData ConeMesh(int segments);

// The mesh of a kind at a level of detail, 0 the coarsest; `rounded` only matters to boxes.
MeshData MeshFor(ShapeKind kind, int detail, bool rounded);

}  // namespace engine
