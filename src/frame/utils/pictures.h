#pragma once

// Pictures as text, for the screenshot that a save file carries: PNG inside Base64.

#include <string>
#include <string_view>

#include "engine/render/image.h"

namespace frame {

// A larger picture counts as bad input.
inline constexpr int64_t kMaxPicturePixels = 2048 * 2048;

std::string TextureToBase64(const engine::Image& texture);
// The 1 x 1 picture when the text is empty, not Base64, not a PNG, or a PNG of more than kMaxPicturePixels.
engine::Image Base64ToTexture(std::string_view data);
// The main camera's view at that size, drawn into the back buffer and read back; the next frame draws over it. Needs
// the window's context.
engine::Image TakeScreenShoot(int width, int height);

}  // namespace frame
