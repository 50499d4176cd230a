#pragma once

// The HUD kept from frame to frame: a texture of the canvas's size holding what the canvas painted, in premultiplied
// alpha, so that a frame whose HUD did not change draws none of it again and only lays the layer over the scene.
// Made and destroyed only while the window's context is current.

#include <memory>
#include <span>

#include "engine/render/image.h"
#include "engine/render/painter.h"

namespace engine {

namespace gl {
class Program;
struct Mesh;
}  // namespace gl

class Texture;

class CanvasLayer {
 public:
  CanvasLayer();
  ~CanvasLayer();

  // Makes the layer ready for a canvas of `size` pixels. True when what it holds is lost, so that all of the canvas
  // has to be drawn again: at first, after a resize or when the context lost the layer's objects.
  bool Prepare(Vec2 size);
  // Binds the layer with the viewport and scissor cut to `region` (whole pixels), and clears that region.
  void BeginRedraw(const Rect& region);
  // Binds the window's framebuffer again, its viewport the canvas's whole size.
  void EndRedraw();
  // Lays the layer over the bound framebuffer in one blended pass cut to `cover`.
  void Composite(std::span<const Rect> cover);
  // What the layer holds, top row first, its colours premultiplied by their alpha as they are laid over the scene.
  Image Picture() const;

 private:
  void Release();

  std::unique_ptr<Texture> _texture;
  uint32_t _framebuffer = 0;
  std::unique_ptr<gl::Program> _program;
  std::unique_ptr<gl::Mesh> _mesh;
  Vec2 _size{0, 0};
};

}  // namespace engine
