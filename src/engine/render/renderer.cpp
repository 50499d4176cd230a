#include "engine/render/renderer.h"

#include <GLES3/gl3.h>

#include "engine/core/log.h"
#include "engine/render/canvas_painter.h"
#include "engine/render/image.h"

namespace engine {

Renderer::Renderer() : _painter(std::make_unique<CanvasPainter>()) {}

Renderer::~Renderer() = default;

void Renderer::DrawScene(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

Painter& Renderer::BeginCanvas(int width, int height) {
  if (_inCanvas) LogError("a canvas was begun while another was open");
  _inCanvas = true;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  _painter->Begin({static_cast<float>(width), static_cast<float>(height)});
  return *_painter;
}

void Renderer::EndCanvas() {
  _painter->End();
  _inCanvas = false;
}

int Renderer::CanvasDrawCalls() const { return _painter->DrawCalls(); }

Image Renderer::Screenshot(int width, int height) const {
  Image image(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
  // GL reads from the bottom row up; pictures start at the top. The back buffer has no alpha to speak of.
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(image.Pixels.begin() + y * row, image.Pixels.begin() + (y + 1) * row,
                     image.Pixels.begin() + (height - 1 - y) * row);
  for (size_t i = 3; i < image.Pixels.size(); i += 4) image.Pixels[i] = 255;
  return image;
}

}  // namespace engine
