/*
 * Keeps the canvas's pixels in a texture behind a framebuffer and blends them over the scene.
 * Prepare comes first in a frame; changed parts are painted between BeginRedraw and EndRedraw, and
 * Composite then draws one instanced quad for each cover rectangle. Prepare replaces texture,
 * framebuffer and size together, while the program and mesh last as long as the layer.
 */
#include "engine/render/canvas_layer.h"

#include "engine/core/log.h"
#include "engine/render/gl_program.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Vertex ids 0 to 3 give the corners (0,0), (1,0), (0,1) and (1,1) of a strip, so the buffer holds
// only rectangles.
constexpr std::string_view kVertex = R"(#version 300 es
layout(location = 0) in vec4 aPlace;
uniform vec2 uSize;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  gl_Position = vec4(mix(aPlace.xy, aPlace.zw, corner) / uSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The layer is the window's size and lies on it pixel for pixel, so each pixel takes its own texel unfiltered.
constexpr std::string_view kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uLayer;
out vec4 outColor;
void main() { outColor = texelFetch(uLayer, ivec2(gl_FragCoord.xy), 0); }
)";

}  // namespace

CanvasLayer::CanvasLayer()
    : _program(std::make_unique<gl::Program>(kVertex, kFragment)), _mesh(std::make_unique<gl::Mesh>()) {
  glBindVertexArray(_mesh->Array);
  glBindBuffer(GL_ARRAY_BUFFER, _mesh->Vertices);
  gl::FloatAttributes({4}, 1);
  glBindVertexArray(0);
}

CanvasLayer::~CanvasLayer() { Release(); }

void CanvasLayer::Release() {
  if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
  // A zeroed name lets Release run again without deleting twice.
  _framebuffer = 0;
  _texture.reset();
}

bool CanvasLayer::Prepare(Vec2 size) {
  // The stored name outlives a lost context, so GL itself is asked whether it still exists.
  if (_texture && size == _size && glIsFramebuffer(_framebuffer)) return false;
  Release();
  _size = size;
  _texture = std::make_unique<Texture>(static_cast<int>(size.x), static_cast<int>(size.y), TextureFormat::Rgba, false);
  glGenFramebuffers(1, &_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->Handle(), 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    LogError("the HUD's {}x{} layer is incomplete", size.x, size.y);
  // Alpha 0 everywhere leaves the scene unchanged wherever nothing has been painted yet.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

void CanvasLayer::BeginRedraw(const Rect& region) {
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glViewport(0, 0, static_cast<GLsizei>(_size.x), static_cast<GLsizei>(_size.y));
  const Vec2 extent = region.Size();
  glScissor(static_cast<GLint>(region.Min.x), static_cast<GLint>(region.Min.y), static_cast<GLsizei>(extent.x),
            static_cast<GLsizei>(extent.y));
  // The scissor limits glClear as well as drawing, so pixels outside the region keep what earlier
  // frames painted.
  glEnable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
}

void CanvasLayer::EndRedraw() {
  // Left on, the scissor would cut later drawing to the window too.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, static_cast<GLsizei>(_size.x), static_cast<GLsizei>(_size.y));
}

void CanvasLayer::Composite(std::span<const Rect> cover) {
  if (cover.empty() || !_texture) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colours already carry their alpha, so the source factor is one: white at half cover, stored as
  // 0.5, over a scene value of 0.2 gives 0.5 + 0.5 * 0.2 = 0.6.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _program->Use();
  glUniform2f(_program->Uniform("uSize"), _size.x, _size.y);
  glUniform1i(_program->Uniform("uLayer"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _texture->Handle());
  glBindVertexArray(_mesh->Array);
  glBindBuffer(GL_ARRAY_BUFFER, _mesh->Vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cover.size_bytes()), cover.data(), GL_STREAM_DRAW);
  // Overlapping rectangles would blend the layer twice where they meet, so `cover` has to hold
  // separate ones.
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(cover.size()));
  glBindVertexArray(0);
}

Image CanvasLayer::Picture() const {
  // Before the first Prepare there is no texture, and the picture is empty.
  if (!_texture) return {};
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  Image image = gl::ReadPixels(_texture->Width(), _texture->Height());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return image;
}

}  // namespace engine
