#pragma once

#include <cstdint>

#include "engine/core/object.h"

namespace engine {

struct Image;

enum class TextureFormat { Rgba, Alpha };

// A picture on the GPU. Made and destroyed only while the window's context is current, so keep it in a
// shared_ptr owned by something that dies with the world. It is an Object so that its identity outlives it: the
// kept HUD layer tells a texture from a later one at the same address.
class Texture : public Object {
 public:
  // Uploads the image. `smooth` filters it when scaled, with mipmaps.
  explicit Texture(const Image& image, bool smooth = true);
  // An empty one, for atlases and render targets.
  Texture(int width, int height, TextureFormat format, bool smooth = true);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture() override;

  // Replaces a region; (x, y) is its top-left corner, and what falls outside the texture is dropped. An Alpha
  // texture takes the image's alpha. What was drawn from the texture before may look otherwise now, so the texture
  // turns to a new page.
  void Write(int x, int y, const Image& image);
  // The same for a region whose pixels are either new (nothing has been drawn from them yet) or written again as
  // they were, such as an atlas's new entries: the page stays.
  void Extend(int x, int y, const Image& image);
  // Counts the writes that may have changed pixels already drawn from: whatever was drawn from one page still
  // shows the texture truly while the page lasts.
  uint32_t Page() const { return _page; }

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
  uint32_t _page = 0;
};

}  // namespace engine
