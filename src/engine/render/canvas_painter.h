#pragma once

// The Painter the renderer hands out: every rectangle and glyph becomes one instance of a quad, and a batch is drawn
// only when the texture it needs changes or the canvas ends.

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
    float CornerRadius, Shadow, Outline, Mode;
    Rect Clip;
    Rect RoundClip;
    float RoundRadius;
  };
  struct Clip {
    Rect Sharp;
    Rect Round;
    float RoundRadius = 0;
  };

  void Add(const Instance& instance, const Texture* picture, const Texture* atlas);
  void Flush();
  Instance Start(const Rect& place, Color color, float mode) const;

  std::unique_ptr<gl::Program> _program;
  std::unique_ptr<gl::Mesh> _mesh;
  std::unique_ptr<Texture> _white;
  std::vector<Instance> _instances;
  std::vector<Clip> _clips;
  std::vector<float> _alphas;
  const Texture* _picture = nullptr;
  const Texture* _atlas = nullptr;
  Vec2 _size;
  int _drawCalls = 0;
};

}  // namespace engine
