#pragma once

// Drawing the world: the scene through its main camera, then the 2D layer, into the back buffer. It is a system of
// the world, made on first use while the window's GL context is current, and its GL objects die with the world.

#include <map>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

struct Image;
class Painter;
class CanvasPainter;
class ShapePass;
class PostProcess;
class Texture;
class Camera;
struct View;

// High: 4x MSAA, a larger shadow map and the post-processing profile. Low: none of those.
enum class Quality { Low, High };

// What the last scene cost.
struct FrameStats {
  int DrawCalls = 0;
  int Triangles = 0;
  int Shapes = 0;
  int Culled = 0;
};

class Renderer : public Object {
 public:
  Renderer();
  ~Renderer() override;

  Quality GetQuality() const { return _quality; }
  // Takes effect from the next frame.
  void SetQuality(Quality quality) { _quality = quality; }

  // Draws the main camera's view into the back buffer of `width` x `height` pixels; the sky's colour alone when
  // there is no camera.
  void DrawScene(int width, int height);
  // The same under the open canvas, once it is painted and before EndCanvas draws it: the pixels that the canvas will
  // cover with opaque fills are left unshaded, and the picture is the same.
  void DrawSceneUnderCanvas();
  const FrameStats& LastScene() const { return _stats; }
  // The painter for the 2D layer over the scene; valid until EndCanvas, which draws again what changed of the kept
  // HUD since the last canvas and lays it over the scene. A new scene or a new size draws all of it again.
  Painter& BeginCanvas(int width, int height);
  void EndCanvas();
  // Draw calls of the last canvas, which a whole HUD should keep to a handful.
  int CanvasDrawCalls() const;
  // The kept HUD as the last canvas left it, at the canvas's size, top row first, in premultiplied alpha: exactly
  // what is laid over the scene.
  Image CanvasPicture() const;

  // What the back buffer holds now, top row first; call it before the window presents.
  Image Screenshot(int width, int height) const;

  // A picture of a template's shapes, framed from the front and a little above, on a clear background. It is drawn
  // once for each path and size; empty, with an error logged, when the template has no shapes.
  std::shared_ptr<Texture> Icon(const std::string& templatePath, int size);

 private:
  std::unique_ptr<CanvasPainter> _painter;
  std::unique_ptr<ShapePass> _shapes;
  std::unique_ptr<PostProcess> _post;
  void Draw(int width, int height, bool underCanvas);

  std::map<std::pair<std::string, int>, std::shared_ptr<Texture>> _icons;
  Quality _quality = Quality::High;
  FrameStats _stats;
  bool _inCanvas = false;
  // The scene whose HUD the canvas keeps.
  ObjectId _canvasScene;
  int _canvasWidth = 0;
  int _canvasHeight = 0;
};

}  // namespace engine
