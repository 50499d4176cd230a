#pragma once

#include <cstdint>

namespace engine {

struct Image;

enum class TextureFormat { Rgba, Alpha };

// A picture on the GPU. Made and destroyed only while the window's context is current, so keep it in a
// shared_ptr owned by something that dies with the world.
class Texture {
 public:
  // Uploads the image. `smooth` filters it when scaled, with mipmaps.
  explicit Texture(const Image& image, bool smooth = true);
  // An empty one, for atlases and render targets.
  Texture(int width, int height, TextureFormat format, bool smooth = true);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture();

  // Replaces a region; (x, y) is its top-left corner, and what falls outside the texture is dropped. An Alpha
  // texture takes the image's alpha.
  void Write(int x, int y, const Image& image);

  int Width() const { return _width; }
  int Height() const { return _height; }
  // The GL name, for engine/render alone.
  uint32_t Handle() const { return _handle; }

 private:
  uint32_t _handle = 0;
  int _width = 0;
  int _height = 0;
  TextureFormat _format = TextureFormat::Rgba;
  bool _mipmapped = false;
};

}  // namespace engine
