/*
 * Has the scene drawn into an offscreen multisampled buffer, then puts it on the window with a
 * full-screen pass. Begin makes the buffers when needed and leaves the multisampled one bound; End
 * resolves it into a texture that the shader samples. End relies on the buffers and size that
 * Begin set, so Begin has to come first. Destruction needs the GL context too.
 */
#include "engine/render/post_process.h"

#include "engine/core/log.h"
#include "engine/render/gl_program.h"
#include "engine/render/shape_shaders.h"

namespace engine {
namespace {

constexpr int kSamples = 4;

// Saturation moves each channel 8 percent further from grey, which can take it below zero, hence
// the max. The vignette leaves the centre alone; at a corner the dot product is 0.81 + 1 = 1.81,
// past 1.5, so the colour is scaled by 0.86.
constexpr std::string_view kFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform sampler2D uScene;
out vec4 outColor;
)" TUMBLEYARD_TONE_MAP R"(
void main() {
  vec2 uv = vNdc * 0.5 + 0.5;
  vec3 color = ToneMap(texture(uScene, uv).rgb);
  float grey = dot(color, vec3(0.2126, 0.7152, 0.0722));
  color = max(mix(vec3(grey), color, 1.08), 0.0);
  vec2 fromCentre = vNdc * vec2(0.9, 1.0);
  color *= 1.0 - 0.14 * smoothstep(0.6, 1.5, dot(fromCentre, fromCentre));
  outColor = vec4(Encode(color), 1.0);
}
)";

}  // namespace

PostProcess::PostProcess()
    : _program(std::make_unique<gl::Program>(shaders::kScreenVertex, kFragment)),
      _triangle(std::make_unique<gl::Mesh>()) {}

PostProcess::~PostProcess() { Release(); }

// `_framebuffer` stands for the whole set: the five objects are made and deleted together, so
// zeroing it alone marks them all as gone and makes a second call do nothing.
void PostProcess::Release() {
  if (!_framebuffer) return;
  glDeleteFramebuffers(1, &_framebuffer);
  glDeleteFramebuffers(1, &_resolveFramebuffer);
  glDeleteRenderbuffers(1, &_colorBuffer);
  glDeleteRenderbuffers(1, &_depthBuffer);
  glDeleteTextures(1, &_resolved);
  _framebuffer = 0;
}

void PostProcess::Begin(int width, int height) {
  if (width != _width || height != _height || !_framebuffer) {
    Release();
    _width = width;
    _height = height;
    // Ten bits a channel keep linear light from banding in the shadows; ES 3.0 can render and resolve it.
    glGenRenderbuffers(1, &_colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGB10_A2, width, height);
    glGenRenderbuffers(1, &_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
    // Depth needs the same sample count as colour, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      LogError("the scene's buffer is incomplete");
    glGenTextures(1, &_resolved);
    glBindTexture(GL_TEXTURE_2D, _resolved);
    // The format matches the multisampled colour buffer, as ES 3.0 demands of a blit that resolves
    // samples.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB10_A2, width, height, 0, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &_resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _resolved, 0);
  }
  // Making the buffers leaves the resolve framebuffer bound, so the scene's own is bound again
  // here.
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glViewport(0, 0, width, height);
}

void PostProcess::End(const std::function<void()>& mask) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, _width, _height);
  glDisable(GL_BLEND);
  if (mask) {
    mask();
    // The triangle lies at the far plane, behind the mask.
    glEnable(GL_DEPTH_TEST);
    // The triangle's depth equals that of a cleared buffer, so GL_LESS would reject it everywhere.
    // Where the mask wrote a nearer depth it fails, and the window's pixels stay.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  _program->Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _resolved);
  glUniform1i(_program->Uniform("uScene"), 0);
  glBindVertexArray(_triangle->Array);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Clearing depth obeys this mask, so it has to be on again before the next clear.
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace engine
