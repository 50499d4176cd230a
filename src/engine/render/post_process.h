#pragma once

// The high quality frame: the scene drawn with 4x multisampling in linear light, resolved, then tone mapped with a
// gentle vignette and a touch of saturation into the window.

#include <functional>
#include <memory>

namespace engine {

namespace gl {
class Program;
struct Mesh;
}  // namespace gl

class PostProcess {
 public:
  PostProcess();
  ~PostProcess();

  // Binds the multisampled buffer for the scene, remade when the size changes.
  void Begin(int width, int height);
  // Resolves it and draws the finished frame into the window's framebuffer, whose depth is clear. `mask`, when given,
  // first writes the nearest depth where the window's pixels are to be left as they are.
  void End(const std::function<void()>& mask = {});

 private:
  void Release();

  std::unique_ptr<gl::Program> _program;
  std::unique_ptr<gl::Mesh> _triangle;
  int _width = 0;
  int _height = 0;
  uint32_t _framebuffer = 0;
  uint32_t _colorBuffer = 0;
  uint32_t _depthBuffer = 0;
  uint32_t _resolveFramebuffer = 0;
  uint32_t _resolved = 0;
};

}  // namespace engine
