#pragma once

// Draws shape instances lit by the sun, with its shadow map, sky-and-ground ambient, highlight, rim and haze. One
// draw call for each kind and level of detail; transparent shapes follow, back to front.

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/lighting.h"
#include "engine/render/shape.h"
#include "engine/render/shape_mesh.h"

namespace engine {

namespace gl {
class Program;
struct Mesh;
}  // namespace gl

class FacingList;
class FacingPass;

// What one camera sees.
struct View {
  Mat4 ViewMatrix{1};
  Mat4 Projection{1};
  Vec3 Eye;
  Vec2 Pixels{1, 1};
  float FieldOfView = 35;
  float Near = 0.3f;
  float Far = 300;
  // No sky is drawn when the horizon's alpha is 0, for pictures with a clear background.
  Color Horizon;
  Color Zenith;
};

struct PassOptions {
  // Tone maps and encodes to sRGB in the same pass, when no post-processing follows.
  bool Encode = true;
  // 0 for none.
  int ShadowSize = 2048;
};

struct DrawStats {
  int DrawCalls = 0;
  int Triangles = 0;
  int Shapes = 0;
  int Culled = 0;
};

// Whether a sphere touches the volume that the matrix maps into clip space.
bool InView(const Mat4& viewProjection, Vec3 centre, float radius);
// The level of detail for a shape of that bounding radius, seen from so far away: finer as it covers more pixels.
int DetailFor(const View& view, float radius, float distance);
// sRGB to linear light, as the shaders work.
Vec3 Linear(Color color);

class ShapePass {
 public:
  ShapePass();
  ~ShapePass();

  // Into the bound framebuffer, which is already cleared. The camera-facing pieces, sorted far to near, are drawn
  // among the transparent shapes by distance.
  DrawStats Draw(const View& view, std::span<const ShapeInstance> shapes, const LightingSettings& light,
                 const PassOptions& options, const FacingList* facing = nullptr);

 private:
  struct Batch {
    std::vector<float> Instances;
  };
  // The lit program for these needs, made on first use.
  const gl::Program& Lit(bool encode, bool shadows, bool glossy);
  void DrawSky(const View& view, bool encode);
  Mat4 FitShadow(const View& view, const LightingSettings& light, int size) const;
  void RenderShadow(const Mat4& lightMatrix, std::span<const ShapeInstance> shapes, int size, DrawStats& stats);
  void DrawBatches(std::array<Batch, 10>& batches, const gl::Program& program, DrawStats& stats);
  void EnsureShadowMap(int size);

  // By encode, shadows and gloss, as bits from the lowest.
  std::array<std::unique_ptr<gl::Program>, 8> _lit;
  std::unique_ptr<gl::Program> _depth;
  // Plain, and encoded.
  std::array<std::unique_ptr<gl::Program>, 2> _sky;
  std::unique_ptr<FacingPass> _facing;
  std::array<std::unique_ptr<gl::Mesh>, 10> _meshes;
  std::array<int, 10> _indexCounts{};
  std::unique_ptr<gl::Mesh> _skyMesh;
  uint32_t _instanceBuffer = 0;
  uint32_t _shadowTexture = 0;
  uint32_t _shadowFramebuffer = 0;
  int _shadowSize = 0;
};

}  // namespace engine
