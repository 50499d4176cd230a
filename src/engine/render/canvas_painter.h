#pragma once

// The Painter the renderer hands out: every rectangle and glyph becomes one instance of a quad, drawn when the canvas
// ends. Each quad is shaded by a program made for what it needs (a glyph, a plain fill, rounded edges, an outline, a
// shadow, a picture, a rounded clip), so a pixel runs only its own path. Quads of one program and texture are drawn
// together in one call: a quad may be drawn ahead of earlier ones that it does not overlap, never ahead of one it
// does, so the picture is the same as drawing every call in order. What it paints is kept in a layer of its own
// (CanvasLayer) from frame to frame: only where this frame's quads differ from the last frame's, in the order they
// were recorded, is the layer cleared and drawn again, and each frame lays it over the scene where the quads lie.

#include <map>
#include <memory>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/painter.h"
#include "engine/render/recorded_quad.h"

namespace engine {

namespace gl {
class Program;
struct Mesh;
}  // namespace gl

class CanvasLayer;

class CanvasPainter final : public Painter {
 public:
  CanvasPainter();
  ~CanvasPainter() override;

  // Records a canvas of `size` pixels until End, which brings the kept layer up to date and lays it over the bound
  // framebuffer, the window's, of that size.
  void Begin(Vec2 size);
  void End();
  // The next End draws all of the canvas again, as for a new scene.
  void Forget();
  // What the kept layer holds since the last End, premultiplied: what is laid over the scene.
  Image LayerPicture() const;
  // Writes the nearest depth where the canvas so far will cover the bound framebuffer with opaque pixels, so that a
  // scene drawn under it after this leaves those pixels alone.
  void MaskCovered();
  // Draw calls of the last End, redrawing and laying the layer over the scene, for tests and the timing overlay.
  int DrawCalls() const { return _drawCalls; }

  void DrawRect(const Rect& place, const Fill& fill) override;
  void DrawAlphaQuads(const Texture& atlas, std::span<const AlphaQuad> quads, Color color) override;
  void PushClip(const Rect& place, float cornerRadius) override;
  void PopClip() override;
  void PushAlpha(float alpha) override;
  void PopAlpha() override;
  Vec2 Size() const override { return _size; }

 private:
  struct Clip {
    Rect Sharp;
    Rect Round;
    float RoundRadius = 0;
  };
  // Quads that share a program and a texture, drawn in the order they came; the batches of one layer overlap none of
  // each other's quads, and every layer is drawn after the one below.
  struct Batch {
    int Layer = 0;
    int Features = 0;
    const Texture* Sampled = nullptr;
    Rect Bounds;
    std::vector<int> Quads;
  };
  // The part of a batch that meets the region being drawn again, as it lies in the drawn instances.
  struct DrawnBatch {
    const Batch* Source;
    size_t First, Count;
  };

  QuadShading Start(const Rect& place, Color color) const;
  void Add(QuadShading instance, int features, const Texture* texture);
  // A fill whose middle is one colour: the middle as a plain quad, the band round it with the edge's shader.
  void AddWithPlainMiddle(const QuadShading& instance, int features);
  // Adds whole pixels that an opaque plain fill covers to those the scene is left unshaded under.
  void Cover(const Rect& whole);
  // Covers what an opaque rounded fill's corners cover fully, in the rows below and above its sides.
  void CoverCorners(const QuadShading& instance, float radius, const Rect& tall, float cornersBelow,
                    float cornersAbove);
  const gl::Program& ProgramFor(int features);
  // Draws what meets `region` (whole pixels) into the bound framebuffer.
  void Draw(const Rect& region);

  std::map<int, std::unique_ptr<gl::Program>> _programs;
  std::unique_ptr<gl::Mesh> _mesh;
  std::unique_ptr<gl::Program> _maskProgram;
  std::unique_ptr<gl::Mesh> _maskMesh;
  // Whole pixels that an opaque plain fill covers.
  std::vector<Rect> _covered;
  // This frame's quads as they came, and those the layer holds.
  std::vector<RecordedQuad> _recorded;
  std::vector<RecordedQuad> _drawn;
  std::vector<Batch> _batches;
  std::vector<QuadShading> _ordered;
  std::vector<DrawnBatch> _drawnBatches;
  std::unique_ptr<CanvasLayer> _layer;
  // Where the layer is laid over the scene.
  std::vector<Rect> _cover;
  bool _forgotten = false;
  std::vector<Clip> _clips;
  std::vector<float> _alphas;
  Vec2 _size;
  int _drawCalls = 0;
};

}  // namespace engine
