/*
 * Checks PNG encoding, decoding and saving on small generated pictures. The tests encode a picture
 * to bytes, alter or limit those bytes where a refusal is expected, and decode them again. The
 * last one goes through a real folder, which it empties first and removes at the end.
 */
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

Image Checker(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = image.At(x, y);
      // Values above 255 wrap, as at x = 7, where 280 becomes 24. That does no harm, since
      // pictures are compared with their own source.
      p[0] = static_cast<uint8_t>(x * 40);
      p[1] = static_cast<uint8_t>(y * 60);
      p[2] = (x + y) % 2 ? 255 : 0;
      // Alpha varies too, so a round trip that dropped or premultiplied it would show.
      p[3] = static_cast<uint8_t>(255 - x * 30);
    }
  return image;
}

TEST(Image, PngRoundTripKeepsEveryPixelAndTheTopRowFirst) {
  const Image image = Checker(5, 3);
  const std::optional<Image> back = Image::FromPng(image.ToPng());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width, 5);
  EXPECT_EQ(back->Height, 3);
  EXPECT_EQ(back->Pixels, image.Pixels);
}

TEST(Image, RefusesWhatIsNotAWholePng) {
  const std::vector<uint8_t> png = Checker(8, 8).ToPng();
  const std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<uint8_t> scrambled = png;
  // Byte 40 lies past the 8-byte signature and the 25-byte IHDR chunk, so the header stays
  // readable and the damage falls on what follows.
  for (size_t i = 40; i < scrambled.size(); i += 3) scrambled[i] ^= 0x5A;
  const std::vector<std::vector<uint8_t>> bad{{}, {1, 2, 3, 4}, cut, scrambled};
  for (const std::vector<uint8_t>& bytes : bad) EXPECT_FALSE(Image::FromPng(bytes)) << bytes.size() << " bytes";
}

TEST(Image, RefusesPicturesLargerThanAllowed) {
  const std::vector<uint8_t> png = Checker(40, 30).ToPng();
  // The limit counts pixels and is inclusive: 1200 pixels are refused at 1199 and accepted at
  // 1200.
  EXPECT_FALSE(Image::FromPng(png, 40 * 30 - 1));
  EXPECT_TRUE(Image::FromPng(png, 40 * 30));
}

TEST(Image, SavesThroughATemporaryNameAndReportsFailure) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tumbleyard_image_test";
  // Files left by an interrupted run would upset the count of entries below.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const Image image = Checker(4, 4);
  ASSERT_TRUE(image.SavePng(folder / "shot.png"));
  std::ifstream file(folder / "shot.png", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(Image::FromPng(bytes)->Pixels, image.Pixels);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "a temporary file was left";
  EXPECT_FALSE(image.SavePng(folder / "missing" / "shot.png"));
  EXPECT_FALSE(Image().SavePng(folder / "empty.png"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
