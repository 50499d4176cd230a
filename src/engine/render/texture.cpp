/*
 * Keeps a GL texture in step with pictures held in memory. Both constructors allocate storage
 * first, and pixels then arrive through Extend, which clips the region to the texture and uploads
 * the rest; Write does the same after turning the page. Each of these binds the texture to the
 * active unit and leaves it bound.
 */
#include "engine/render/texture.h"

#include <GLES3/gl3.h>

#include "engine/render/image.h"

namespace engine {
namespace {

// An Alpha texture is stored in the red channel, so a shader has to read its coverage from red.
GLenum InternalFormat(TextureFormat format) { return format == TextureFormat::Rgba ? GL_RGBA8 : GL_R8; }
GLenum PixelFormat(TextureFormat format) { return format == TextureFormat::Rgba ? GL_RGBA : GL_RED; }

// An Alpha texture keeps one byte a pixel: the image's alpha.
std::vector<uint8_t> AlphaOf(const Image& image) {
  // Widened before multiplying, so that a large picture does not overflow int. Pixels hold four
  // bytes each, with alpha last.
  std::vector<uint8_t> alpha(static_cast<size_t>(image.Width) * image.Height);
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = image.Pixels[i * 4 + 3];
  return alpha;
}

}  // namespace

// Sizes are raised to at least 1, so an empty picture still gets a valid texture. Its contents are
// undefined until something is written.
Texture::Texture(int width, int height, TextureFormat format, bool smooth)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _format(format) {
  glGenTextures(1, &_handle);
  glBindTexture(GL_TEXTURE_2D, _handle);
  glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat(format), _width, _height, 0, PixelFormat(format), GL_UNSIGNED_BYTE,
               nullptr);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Texture::Texture(const Image& image, bool smooth) : Texture(image.Width, image.Height, TextureFormat::Rgba, smooth) {
  if (image.Width <= 0 || image.Height <= 0) return;
  Write(0, 0, image);
  // Only pictures get mipmaps: atlases and targets change too often to rebuild them.
  if (smooth) {
    // Set only after the Write above, so that Extend does not build the mipmaps a first time just
    // before they are built here.
    _mipmapped = true;
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  }
}

Texture::~Texture() {
  if (_handle) glDeleteTextures(1, &_handle);
}

void Texture::Write(int x, int y, const Image& image) {
  ++_page;
  Extend(x, y, image);
}

void Texture::Extend(int x, int y, const Image& image) {
  // The part of the image that lies on the texture; rows stay top first, as UVs count from the top.
  const int left = std::max(x, 0), top = std::max(y, 0);
  // A picture 10 wide placed at x = -3 on a texture 8 wide covers 0 to 7: seven columns are
  // uploaded and the first three skipped.
  const int right = std::min(x + image.Width, _width), bottom = std::min(y + image.Height, _height);
  if (right <= left || bottom <= top) return;
  glBindTexture(GL_TEXTURE_2D, _handle);
  // Rows of single bytes need not be a multiple of four long, which the default alignment assumes.
  // The row length stays the picture's full width, so that GL steps over the clipped columns.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, image.Width);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, left - x);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, top - y);
  const std::vector<uint8_t> alpha = _format == TextureFormat::Alpha ? AlphaOf(image) : std::vector<uint8_t>{};
  const void* pixels = _format == TextureFormat::Alpha ? alpha.data() : image.Pixels.data();
  glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, right - left, bottom - top, PixelFormat(_format), GL_UNSIGNED_BYTE,
                  pixels);
  // Unpack settings belong to the context and not the texture, so leaving them would skew later
  // uploads elsewhere.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (_mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
}

}  // namespace engine
