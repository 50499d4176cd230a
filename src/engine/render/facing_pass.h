#pragma once

// Draws the camera-facing pieces of a FacingList, unlit, in the scene's haze, blended over what is drawn.

#include <memory>

#include "engine/math/math.h"

namespace engine {

namespace gl {
class Program;
struct Mesh;
}  // namespace gl

class FacingList;
struct LightingSettings;
struct View;

class FacingPass {
 public:
  FacingPass();
  ~FacingPass();

  // Sends the list's vertices and the view's settings, before any of its pieces are drawn.
  void Prepare(const FacingList& list, const View& view, const LightingSettings& light, bool encode);
  // The vertices of the pieces from `first` to `first + count` of the sorted list, in one call; the depth test on,
  // depth writes and blending as the caller left them.
  void Draw(const FacingList& list, int first, int count);

 private:
  std::unique_ptr<gl::Program> _program;
  std::unique_ptr<gl::Mesh> _mesh;
};

}  // namespace engine
