#pragma once

// Drawing the world: the scene through its cameras, then the 2D layer, into the back buffer. It is a system of the
// world, made on first use while the window's GL context is current, and its GL objects die with the world.

#include <memory>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

struct Image;
class Painter;
class CanvasPainter;

// High: 4x MSAA, a larger shadow map and the post-processing profile. Low: none of those.
enum class Quality { Low, High };

class Renderer : public Object {
 public:
  Renderer();
  ~Renderer() override;

  // Clears the back buffer of `width` x `height` pixels and draws every active camera's view into it.
  void DrawScene(int width, int height);
  // The painter for the 2D layer over the scene; valid until EndCanvas, which draws what is left in its batches.
  Painter& BeginCanvas(int width, int height);
  void EndCanvas();
  // Draw calls of the last canvas, which a whole HUD should keep to a handful.
  int CanvasDrawCalls() const;

  // What the back buffer holds now, top row first; call it before the window presents.
  Image Screenshot(int width, int height) const;

 private:
  std::unique_ptr<CanvasPainter> _painter;
  bool _inCanvas = false;
};

}  // namespace engine
