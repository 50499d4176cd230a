#pragma once

// The Painter the renderer hands out: every rectangle and glyph becomes one instance of a quad, drawn when the canvas
// ends. Each quad is shaded by a program made for what it needs (a glyph, a plain fill, rounded edges, an outline, a
// shadow, a picture, a rounded clip), so a pixel runs only its own path. Quads of one program and texture are drawn
// together in one call: a quad may be drawn ahead of earlier ones that it does not overlap, never ahead of one it
// does, so the picture is the same as drawing every call in order.

#include <map>
#include <memory>
#include <vector>

#include "engine/render/painter.h"

namespace engine {

namespace gl {
class Program;
struct Mesh;
}  // namespace gl

class CanvasPainter final : public Painter {
 public:
  CanvasPainter();
  ~CanvasPainter() override;

  // Draws into the bound framebuffer, whose size is `size` pixels.
  void Begin(Vec2 size);
  void End();
  // Writes the nearest depth where the canvas so far will cover the bound framebuffer with opaque pixels, so that a
  // scene drawn under it after this leaves those pixels alone.
  void MaskCovered();
  // Draw calls since the last Begin, for tests and the timing overlay.
  int DrawCalls() const { return _drawCalls; }

  void DrawRect(const Rect& place, const Fill& fill) override;
  void DrawAlphaQuads(const Texture& atlas, std::span<const AlphaQuad> quads, Color color) override;
  void PushClip(const Rect& place, float cornerRadius) override;
  void PopClip() override;
  void PushAlpha(float alpha) override;
  void PopAlpha() override;
  Vec2 Size() const override { return _size; }

 private:
  // One quad, as the shader reads it.
  struct Instance {
    Rect Place;
    Vec2 UvMin, UvMax;
    float Color[4];
    float CornerRadius, Shadow, Outline, Margin;
    Rect Clip;
    Rect RoundClip;
    float RoundRadius;
  };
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

  Instance Start(const Rect& place, Color color) const;
  void Add(Instance instance, int features, const Texture* texture);
  // A fill whose middle is one colour: the middle as a plain quad, the band round it with the edge's shader.
  void AddWithPlainMiddle(const Instance& instance, int features);
  const gl::Program& ProgramFor(int features);

  std::map<int, std::unique_ptr<gl::Program>> _programs;
  std::unique_ptr<gl::Mesh> _mesh;
  std::unique_ptr<gl::Program> _maskProgram;
  std::unique_ptr<gl::Mesh> _maskMesh;
  // Whole pixels that an opaque plain fill covers.
  std::vector<Rect> _covered;
  std::vector<Instance> _instances;
  // Where each instance can touch the screen, by index.
  std::vector<Rect> _bounds;
  std::vector<Batch> _batches;
  std::vector<Instance> _ordered;
  std::vector<Clip> _clips;
  std::vector<float> _alphas;
  Vec2 _size;
  int _drawCalls = 0;
};

}  // namespace engine
