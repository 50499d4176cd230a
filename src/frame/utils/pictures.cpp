#include "frame/utils/pictures.h"

#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "frame/utils/text_packing.h"

namespace frame {
namespace {

engine::Image OnePixel() {
  engine::Image picture(1, 1);
  std::fill(picture.Pixels.begin(), picture.Pixels.end(), uint8_t{255});
  return picture;
}

}  // namespace

std::string TextureToBase64(const engine::Image& texture) { return ToBase64(texture.ToPng()); }

engine::Image Base64ToTexture(std::string_view data) {
  if (data.empty()) return OnePixel();
  const std::optional<std::vector<uint8_t>> bytes = FromBase64(data);
  std::optional<engine::Image> picture = bytes ? engine::Image::FromPng(*bytes, kMaxPicturePixels) : std::nullopt;
  return picture ? std::move(*picture) : OnePixel();
}

engine::Image TakeScreenShoot(int width, int height) {
  engine::Renderer& renderer = engine::SystemOf<engine::Renderer>();
  renderer.DrawScene(width, height);
  return renderer.Screenshot(width, height);
}

}  // namespace frame
