#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// Pixels in memory: 8-bit RGBA (sRGB, straight alpha), rows from the top as in picture files.
struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;

  Image() = default;
  Image(int width, int height) : Width(width), Height(height), Pixels(static_cast<size_t>(width) * height * 4) {}

  uint8_t* At(int x, int y) { return &Pixels[(static_cast<size_t>(y) * Width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &Pixels[(static_cast<size_t>(y) * Width + x) * 4]; }

  // Empty when the bytes are not a PNG of at most `maxPixels`.
  static std::optional<Image> FromPng(std::span<const uint8_t> bytes, int64_t maxPixels = 4096 * 4096);
  // Empty for an image without pixels. Without alpha the file holds 24-bit RGB and the alpha is dropped, not blended.
  enum class PngChannels { Rgba, Rgb };
  std::vector<uint8_t> ToPng(PngChannels channels = PngChannels::Rgba) const;
  // Written safely: to a temporary name, then renamed. False when any step failed.
  bool SavePng(const std::filesystem::path& file) const;
};

}  // namespace engine
