/*
 * Wraps a texture in a framebuffer, with a depth buffer alongside, so that drawing can go into it.
 * Begin and End bracket the drawing: with one sample it lands straight in the texture, while with
 * more it lands in multisampled renderbuffers and End copies it across through a second
 * framebuffer. The texture is shared, so a picture can outlive the target that drew it.
 */
#include "engine/render/render_target.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {

RenderTarget::RenderTarget(int width, int height, int samples)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _samples(std::max(samples, 1)) {
  _texture = std::make_shared<Texture>(_width, _height, TextureFormat::Rgba, true);
  glGenFramebuffers(1, &_framebuffer);
  glGenRenderbuffers(1, &_depthBuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
  if (_samples > 1) {
    glGenRenderbuffers(1, &_colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
    // The storage call acts on whichever renderbuffer is bound, which is now the colour one, so
    // the depth buffer has to be bound again.
    glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, _width, _height);
    glGenFramebuffers(1, &_resolveFramebuffer);
  } else {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->Handle(), 0);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _width, _height);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    LogError("a {}x{} render target is incomplete", _width, _height);
  if (_resolveFramebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->Handle(), 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RenderTarget::~RenderTarget() {
  glDeleteFramebuffers(1, &_framebuffer);
  if (_resolveFramebuffer) glDeleteFramebuffers(1, &_resolveFramebuffer);
  if (_colorBuffer) glDeleteRenderbuffers(1, &_colorBuffer);
  glDeleteRenderbuffers(1, &_depthBuffer);
}

void RenderTarget::Begin() {
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glViewport(0, 0, _width, _height);
  glClearColor(0, 0, 0, 0);
  // glClear obeys the depth mask: with it off, the old depth would survive the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderTarget::End() {
  if (_resolveFramebuffer) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
    // Resolving multisampled colour needs both rectangles to be the same. Depth is not copied, as
    // the resolve framebuffer has none.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, _texture->Handle());
  // The smaller levels are built from the full-size one, so this has to follow the resolve.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
}

}  // namespace engine
