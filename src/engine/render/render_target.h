#pragma once

// Drawing into a texture rather than the window: for icons and other pictures made at run time. Made and destroyed
// only while the window's context is current.

#include <memory>

namespace engine {

class Texture;

class RenderTarget {
 public:
  // `samples` above 1 draws with that much multisampling and resolves into the texture at End.
  RenderTarget(int width, int height, int samples = 1);
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  ~RenderTarget();

  // Binds it for drawing, sets the viewport and clears it to transparent.
  void Begin();
  // Resolves the samples and binds the window's framebuffer again.
  void End();

  int Width() const { return _width; }
  int Height() const { return _height; }
  // RGBA, its top row the top of what was drawn when the drawing flips y.
  const std::shared_ptr<Texture>& Picture() const { return _texture; }

 private:
  int _width;
  int _height;
  int _samples;
  std::shared_ptr<Texture> _texture;
  uint32_t _framebuffer = 0;
  uint32_t _resolveFramebuffer = 0;
  uint32_t _colorBuffer = 0;
  uint32_t _depthBuffer = 0;
};

}  // namespace engine
