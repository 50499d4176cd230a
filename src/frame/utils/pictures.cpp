#include "frame/utils/pictures.h"

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/scenery.h"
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

std::string TextureToBase64(const engine::Image& texture) {
  return ToBase64(texture.ToPng(engine::Image::PngChannels::Rgb));
}

engine::Image Base64ToTexture(std::string_view data) {
  if (data.empty()) return OnePixel();
  const std::optional<std::vector<uint8_t>> bytes = FromBase64(data);
  std::optional<engine::Image> picture = bytes ? engine::Image::FromPng(*bytes, kMaxPicturePixels) : std::nullopt;
  return picture ? std::move(*picture) : OnePixel();
}

engine::Image TakeScreenShoot(int width, int height) {
  engine::Renderer& renderer = engine::SystemOf<engine::Renderer>();
  // Drawing the picture sizes the camera to it; the screen's size goes back, or touches would be read against the
  // picture's until the next frame is drawn.
  engine::Camera* camera = engine::SystemOf<engine::Scenery>().MainCamera();
  const engine::Vec2 screen = camera ? camera->ViewportSize() : engine::Vec2();
  renderer.DrawScene(width, height);
  if (camera) camera->SetViewportSize(screen);
  return renderer.Screenshot(width, height);
}

}  // namespace frame
