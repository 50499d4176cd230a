/*
 * Turns PNG bytes into RGBA pixels and back through libpng's simplified API, and saves images to
 * disk. SavePng encodes with ToPng, writes and syncs a temporary file beside the target, and
 * renames it into place last. Failures that libpng or the system calls report come back as an
 * empty result or false.
 */
#include "engine/render/image.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>

namespace engine {
namespace {

// Writes every byte, then syncs; false at the first step that fails.
bool WriteAllAndSync(int descriptor, std::span<const uint8_t> bytes) {
  // write may take fewer bytes than it was offered, so the loop goes on from where it stopped.
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t step = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (step < 0) return false;
    written += static_cast<size_t>(step);
  }
  return ::fsync(descriptor) == 0;
}

}  // namespace

std::optional<Image> Image::FromPng(std::span<const uint8_t> bytes, int64_t maxPixels) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return std::nullopt;
  // The size is checked before a single pixel is unpacked, so a hostile header cannot make us allocate.
  if (png.width == 0 || png.height == 0 || static_cast<int64_t>(png.width) * png.height > maxPixels) {
    png_image_free(&png);
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGBA;
  Image image(static_cast<int>(png.width), static_cast<int>(png.height));
  // A row stride of 0 means tightly packed rows, which is how Pixels holds them.
  if (!png_image_finish_read(&png, nullptr, image.Pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

std::vector<uint8_t> Image::ToPng(PngChannels channels) const {
  if (Width <= 0 || Height <= 0) return {};
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(Width);
  png.height = static_cast<png_uint_32>(Height);
  std::vector<uint8_t> rgb;
  const uint8_t* pixels = Pixels.data();
  if (channels == PngChannels::Rgb) {
    png.format = PNG_FORMAT_RGB;
    rgb.reserve(Pixels.size() / 4 * 3);
    // Keeps three bytes of every four, so two pixels shrink from 8 bytes to 6. The buffer is
    // declared outside the branch because `pixels` points into it until the encoding is done.
    for (size_t i = 0; i + 3 < Pixels.size(); i += 4) rgb.insert(rgb.end(), &Pixels[i], &Pixels[i] + 3);
    pixels = rgb.data();
  } else {
    png.format = PNG_FORMAT_RGBA;
  }
  png_alloc_size_t size = 0;
  // This pass only measures. The next one takes `size` as the room available and sets it to the
  // bytes really written.
  if (!png_image_write_get_memory_size(png, size, 0, pixels, 0, nullptr)) return {};
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels, 0, nullptr)) return {};
  bytes.resize(size);
  return bytes;
}

bool Image::SavePng(const std::filesystem::path& file) const {
  const std::vector<uint8_t> bytes = ToPng();
  if (bytes.empty()) return false;
  const std::filesystem::path temporary = file.string() + ".partial";
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return false;
  const bool written = WriteAllAndSync(descriptor, bytes);
  // close comes first so that it runs even after a failed write. The rename is reached only when
  // write, sync and close all succeeded, so a failure leaves an existing file as it was.
  if (::close(descriptor) != 0 || !written || std::rename(temporary.c_str(), file.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
