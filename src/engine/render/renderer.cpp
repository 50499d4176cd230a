/*
 * Draws a frame in two layers that share the back buffer: the scene and the canvas over it. Draw
 * gathers the registered scenery into plain lists, hands them to the shape pass and, at high
 * quality, brackets that with the post-processing pass. BeginCanvas records the size that
 * DrawSceneUnderCanvas and EndCanvas rely on, so the order is begin, paint, draw the scene under
 * it if wanted, then end. Icon borrows the same shape pass for a picture of its own, and so saves
 * and restores GL state around it.
 */
#include "engine/render/renderer.h"

#include <GLES3/gl3.h>

#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/template.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/canvas_painter.h"
#include "engine/render/facing_list.h"
#include "engine/render/gl_program.h"
#include "engine/render/image.h"
#include "engine/render/lighting.h"
#include "engine/render/line_renderer.h"
#include "engine/render/post_process.h"
#include "engine/render/render_target.h"
#include "engine/render/scenery.h"
#include "engine/render/shape.h"
#include "engine/render/shape_pass.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

constexpr int kHighShadowMap = 2048;
constexpr int kLowShadowMap = 1024;

View ViewOf(const Camera& camera) {
  return {camera.View(), camera.Projection(), camera.Self().Position(), camera.ViewportSize(), camera.FieldOfView(),
          camera.Near(), camera.Far(),        camera.Horizon(),         camera.Zenith()};
}

// An inert copy never becomes active, so whether a part of it would show is read from the switches on the way up.
bool SwitchedOnUnder(const SceneObject& object, const SceneObject& root) {
  // The walk stops before the root, so the root's own switch is not read: a template whose root is
  // switched off still gets an icon.
  for (const SceneObject* at = &object; at && at != &root; at = at->Parent().Get()) {
    if (!at->IsActiveSelf()) return false;
  }
  return true;
}

std::vector<ShapeInstance> Gather(const Scenery& scenery) {
  ShapeList list;
  for (const Shape* shape : scenery.Shapes.Items()) list.Add(shape->Instance());
  for (const ShapeSource* source : scenery.Sources.Items()) source->CollectShapes(list);
  return list.Items();
}

FacingList GatherFacing(const Scenery& scenery, const Camera& camera) {
  const Quat turn = camera.Self().Rotation();
  FacingList list(camera.Self().Position(), turn * kRight, turn * kUp);
  for (const LineRenderer* line : scenery.Lines.Items()) line->Collect(list);
  for (const TrailRenderer* trail : scenery.Trails.Items()) trail->Collect(list);
  for (const FacingSource* source : scenery.FacingSources.Items()) source->CollectFacing(list);
  // Sorted only once everything is in, so that pieces of lines, trails and other sources are
  // ordered among each other and not just within their own kind.
  list.Sort();
  return list;
}

// Puts back what an icon's drawing changes, so that an icon drawn in the middle of a pass leaves the pass as it was:
// the framebuffer, the viewport, the clear colour, the switches and the blending.
class KeptDrawingState {
 public:
  // Reads the state from GL itself, so it must be constructed before the first call that changes
  // any of it.
  KeptDrawingState() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &_readFramebuffer);
    glGetIntegerv(GL_VIEWPORT, _viewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, _clearColor);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &_depthMask);
    glGetIntegerv(GL_BLEND_SRC_RGB, &_blend[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &_blend[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &_blend[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &_blend[3]);
    glGetIntegerv(GL_FRONT_FACE, &_frontFace);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &_activeTexture);
    for (size_t i = 0; i < kSwitches.size(); ++i) _switches[i] = glIsEnabled(kSwitches[i]);
  }
  KeptDrawingState(const KeptDrawingState&) = delete;
  KeptDrawingState& operator=(const KeptDrawingState&) = delete;
  ~KeptDrawingState() {
    // Draw and read bindings are put back separately because they can differ, as they do during a
    // resolve; binding GL_FRAMEBUFFER would set both to one.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(_drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(_readFramebuffer));
    glViewport(_viewport[0], _viewport[1], _viewport[2], _viewport[3]);
    glClearColor(_clearColor[0], _clearColor[1], _clearColor[2], _clearColor[3]);
    glDepthMask(_depthMask);
    glBlendFuncSeparate(static_cast<GLenum>(_blend[0]), static_cast<GLenum>(_blend[1]), static_cast<GLenum>(_blend[2]),
                        static_cast<GLenum>(_blend[3]));
    glFrontFace(static_cast<GLenum>(_frontFace));
    glActiveTexture(static_cast<GLenum>(_activeTexture));
    for (size_t i = 0; i < kSwitches.size(); ++i) (_switches[i] ? glEnable : glDisable)(kSwitches[i]);
  }

 private:
  static constexpr std::array<GLenum, 5> kSwitches = {GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_POLYGON_OFFSET_FILL,
                                                      GL_SCISSOR_TEST};
  GLint _drawFramebuffer = 0;
  GLint _readFramebuffer = 0;
  GLint _viewport[4] = {};
  GLfloat _clearColor[4] = {};
  GLboolean _depthMask = GL_TRUE;
  GLint _blend[4] = {};
  GLint _frontFace = GL_CCW;
  GLint _activeTexture = GL_TEXTURE0;
  std::array<GLboolean, kSwitches.size()> _switches = {};
};

}  // namespace

Renderer::Renderer()
    : _painter(std::make_unique<CanvasPainter>()),
      _shapes(std::make_unique<ShapePass>()),
      _post(std::make_unique<PostProcess>()) {}

// Defined here because the header only forward-declares the types that the unique_ptr members own,
// and deleting them needs the full types.
Renderer::~Renderer() = default;

void Renderer::DrawScene(int width, int height) { Draw(width, height, false); }

void Renderer::DrawSceneUnderCanvas() {
  if (!_inCanvas) {
    LogError("the scene was to be drawn under a canvas that is not open");
    return;
  }
  Draw(_canvasWidth, _canvasHeight, true);
}

void Renderer::Draw(int width, int height, bool underCanvas) {
  const Scenery& scenery = SystemOf<Scenery>();
  Camera* camera = scenery.MainCamera();
  // Reset before the early return, so a frame without a camera reports zeros rather than the
  // previous scene's counts.
  _stats = {};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(0.86f, 0.92f, 0.97f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (!camera) return;
  // Has to come before ViewOf, which reads the viewport size and the projection from the camera.
  camera->SetViewportSize({static_cast<float>(width), static_cast<float>(height)});
  const bool high = _quality == Quality::High;
  if (high) {
    _post->Begin(width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Comes after the clears, which would wipe what it had put in the buffers they cover.
  if (underCanvas) _painter->MaskCovered();
  const Lighting* light = scenery.Light();
  const std::vector<ShapeInstance> shapes = Gather(scenery);
  const FacingList facing = GatherFacing(scenery, *camera);
  // Without a light in the scene the default settings are used. Encode is off exactly when the
  // post-processing pass follows.
  const DrawStats stats =
      _shapes->Draw(ViewOf(*camera), shapes, light ? light->Settings() : LightingSettings{},
                    {.Encode = !high, .ShadowSize = high ? kHighShadowMap : kLowShadowMap}, &facing);
  _stats = {stats.DrawCalls, stats.Triangles, stats.Shapes, stats.Culled};
  if (high) {
    if (underCanvas)
      _post->End([&] { _painter->MaskCovered(); });
    else
      _post->End();
  }
}

Painter& Renderer::BeginCanvas(int width, int height) {
  if (_inCanvas) LogError("a canvas was begun while another was open");
  _inCanvas = true;
  _canvasWidth = width;
  _canvasHeight = height;
  const Ref<SceneObject> scene = World::Current().SceneRoot();
  // The painter keeps its drawing from one canvas to the next, so a change of scene has to drop
  // what was kept for the old one.
  if (scene.Id() != _canvasScene) {
    _canvasScene = scene.Id();
    _painter->Forget();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  _painter->Begin({static_cast<float>(width), static_cast<float>(height)});
  return *_painter;
}

void Renderer::EndCanvas() {
  // The scene may have been drawn since the canvas began, into targets of its own.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, _canvasWidth, _canvasHeight);
  _painter->End();
  _inCanvas = false;
}

int Renderer::CanvasDrawCalls() const { return _painter->DrawCalls(); }

Image Renderer::CanvasPicture() const { return _painter->LayerPicture(); }

Image Renderer::Screenshot(int width, int height) const {
  // Pixels are read from the bound framebuffer, so the window's own is bound first.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Image image = gl::ReadPixels(width, height);
  // The back buffer has no alpha to speak of.
  for (size_t i = 3; i < image.Pixels.size(); i += 4) image.Pixels[i] = 255;
  return image;
}

std::shared_ptr<Texture> Renderer::Icon(const std::string& templatePath, int size) {
  // A reference into the map, which stays valid if other entries are added, so the assignment at
  // the end fills this entry. When there are no shapes the entry stays null, and the next call
  // tries and logs again.
  std::shared_ptr<Texture>& cached = _icons[{templatePath, size}];
  if (cached) return cached;
  const Ref<SceneObject> copy = Template(templatePath).InstantiateInert();
  const Ref<IconView> iconView = copy->Get<IconView>();
  const Mat4 figureTurn = glm::mat4_cast(iconView ? iconView->Turn() : Quat());
  std::vector<ShapeInstance> shapes;
  for (const Ref<Shape>& shape : copy->GetAllInChildren<Shape>()) {
    if (!SwitchedOnUnder(shape->Self(), *copy) || !shape->IsEnabled() || !shape->InIcon()) continue;
    shapes.push_back(shape->Instance());
    // Multiplying on the left turns the whole figure about the origin, moving each shape's place
    // as well as its facing.
    shapes.back().Transform = figureTurn * shapes.back().Transform;
  }
  // The instances are copies in world space, so the objects are no longer needed from here on.
  copy->Destroy();
  if (shapes.empty()) {
    LogError("{} has no shapes to make an icon of", templatePath);
    return nullptr;
  }
  // The corners of every shape's box, which the camera frames whole from the front and a little above.
  std::vector<Vec3> corners;
  // The bounds start inside out, so the first corner replaces both.
  Vec3 low(1e9f), high(-1e9f);
  for (const ShapeInstance& shape : shapes) {
    for (int corner = 0; corner < 8; ++corner) {
      // Each bit of the number picks a side on one axis: corner 5 is binary 101, giving (0.5,
      // -0.5, 0.5). Halves suffice because Size is the full extent.
      const Vec3 side((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
      const Vec3 at(shape.Transform * glm::vec4(side * shape.Size, 1));
      corners.push_back(at);
      low = glm::min(low, at);
      high = glm::max(high, at);
    }
  }
  const Vec3 centre = (low + high) * 0.5f;
  // Half the diagonal of the bounds, so no corner is farther than this from the centre. The floor
  // keeps the distance and the near plane above zero for a figure of no size.
  const float radius = std::max(Length(high - low) * 0.5f, 0.05f);
  constexpr float kFieldOfView = 30;
  // The share of the picture's half that the farthest corner may reach.
  constexpr float kFill = 0.9f;
  const Quat turn = Euler(12, -25, 0);
  const float slope = std::tan(Radians(kFieldOfView) / 2) * kFill;
  float distance = radius;
  for (const Vec3& corner : corners) {
    const Vec3 offset = corner - centre;
    const float across = std::max(std::abs(Dot(offset, turn * kRight)), std::abs(Dot(offset, turn * kUp)));
    // A corner's depth from the eye is the distance plus its offset along the view, and its
    // sideways reach may be at most slope times that depth. Slope is tan(15 degrees) * 0.9, about
    // 0.241, so a corner 1 to the side needs a distance of about 4.15, or 4.65 if it also lies 0.5
    // nearer the eye. The most demanding corner wins.
    distance = std::max(distance, across / slope - Dot(offset, turn * kForward));
  }
  const Vec3 eye = centre + turn * Vec3(0, 0, -distance);
  View view;
  view.ViewMatrix = glm::lookAtLH(eye, centre, kUp);
  // Flipped, so that the texture's first row is the picture's top, as every texture's is.
  view.Projection = glm::scale(Mat4(1), Vec3(1, -1, 1)) *
                    glm::perspectiveLH_NO(Radians(kFieldOfView), 1.0f, distance * 0.1f, distance + radius * 2);
  view.Eye = eye;
  view.Pixels = Vec2(static_cast<float>(size));
  view.FieldOfView = kFieldOfView;
  // Near and Far repeat the planes given to the projection above and have to change with them. The
  // far plane clears the figure, whose deepest corner is at most distance + radius away.
  view.Near = distance * 0.1f;
  view.Far = distance + radius * 2;
  view.Horizon.A = 0;
  LightingSettings light;
  // Haze starts at a million units, well past the far plane of any figure of ordinary size, so it
  // does not tint the icon.
  light.HazeStart = 1e6f;
  light.HazeEnd = 2e6f;
  light.ShadowDistance = view.Far;
  // Declared before the target, whose constructor already changes the framebuffer binding. Locals
  // are destroyed in reverse order, so the target goes first and the saved state is restored last.
  const KeptDrawingState kept;
  RenderTarget target(size, size, 4);
  target.Begin();
  // The flipped projection mirrors the picture and with it the winding of every triangle, so front
  // faces are clockwise while the icon is drawn.
  glFrontFace(GL_CW);
  _shapes->Draw(view, shapes, light, {.Encode = true, .ShadowSize = 1024});
  glFrontFace(GL_CCW);
  target.End();
  // Sharing the texture keeps it alive after the target and its framebuffers are gone at the end
  // of this call.
  cached = target.Picture();
  return cached;
}

}  // namespace engine
