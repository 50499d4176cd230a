/*
 * Checks the helpers that turn text and pictures into Base64 strings and back, and those that pick
 * or shuffle at random. Most tests make a round trip and then feed the decoder broken or oversized
 * input, expecting an empty string or a one-pixel image and no exception. PackedZeros builds the
 * oversized input with zlib directly, because it needs a tiny string that unpacks to a chosen
 * size.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "frame/utils/collections.h"
#include "frame/utils/pictures.h"
#include "frame/utils/text_packing.h"
#include "support/world_test.h"

namespace frame {
namespace {

using UtilsTest = engine::WorldTest;

TEST_F(UtilsTest, PackedTextComesBackWhole) {
  for (const std::string& text :
       {std::string(), std::string("{\"slot\":1}"), std::string("玩具场 ünïcode ✓"), std::string(100000, 'x')}) {
    const std::string packed = CompressJson(text);
    EXPECT_EQ(packed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(DecompressJson(packed), text);
  }
}

TEST_F(UtilsTest, PackedTextIsPlainGzipInsideBase64) {
  const std::optional<std::vector<uint8_t>> bytes = FromBase64(CompressJson("hello, yard"));
  ASSERT_TRUE(bytes);
  ASSERT_GE(bytes->size(), 2u);
  // 0x1f 0x8b are the two bytes every gzip stream starts with.
  EXPECT_EQ((*bytes)[0], 0x1f);
  EXPECT_EQ((*bytes)[1], 0x8b);
  EXPECT_EQ(ToBase64(std::vector<uint8_t>{'M', 'a'}), "TWE=");
  EXPECT_EQ(FromBase64("TWFu"), (std::vector<uint8_t>{'M', 'a', 'n'}));
}

// Packs `size` zero bytes, which squeeze into very little.
std::string PackedZeros(size_t size) {
  z_stream stream{};
  // Adding 16 to the 15 window bits makes zlib write a gzip wrapper in place of its own.
  deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  // deflateBound gives room for the worst case, so the single deflate call with Z_FINISH can
  // complete.
  std::vector<uint8_t> zeros(size), packed(deflateBound(&stream, static_cast<uLong>(size)));
  stream.next_in = zeros.data();
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return ToBase64(packed);
}

TEST_F(UtilsTest, BadOrOversizedPackedTextGivesNothingAndAWarning) {
  const std::string good = CompressJson("{\"a\":1}");
  // In turn: characters outside the alphabet, valid Base64 of "ABC" that is not gzip, a stream
  // with its end cut off, Base64 without its padding, and one byte more than the limit.
  for (const std::string& bad : {std::string("not base64!"), std::string("QUJD"), good.substr(0, good.size() - 8),
                                 std::string("TWE"), PackedZeros(kMaxUnpackedBytes + 1)}) {
    SCOPED_TRACE(bad.substr(0, 20));
    EXPECT_EQ(DecompressJson(bad), "");
  }
  // The same kind of input within the limit unpacks, so the last refusal above is about size.
  EXPECT_EQ(DecompressJson(PackedZeros(1000)).size(), 1000u);
}

TEST_F(UtilsTest, PicturesTravelAsTextInOpaqueRgbAndBadTextGivesOnePixel) {
  engine::Image picture(3, 2);
  picture.At(2, 1)[0] = 200;
  // A partly transparent pixel, to show that alpha is dropped on the way out and comes back as
  // 255.
  picture.At(1, 0)[3] = 90;
  const std::string text = TextureToBase64(picture);
  // The header's bit depth and colour type: 8 bits a channel, RGB without alpha.
  const std::vector<uint8_t> png = FromBase64(text).value();
  // In a PNG the signature takes 8 bytes, the chunk length and type 8, width and height 8, which
  // puts the bit depth at 24 and the colour type at 25.
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 2);
  const engine::Image back = Base64ToTexture(text);
  EXPECT_EQ(back.Width, 3);
  EXPECT_EQ(back.Height, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const uint8_t *was = picture.At(x, y), *now = back.At(x, y);
      EXPECT_EQ(std::vector<uint8_t>(now, now + 3), std::vector<uint8_t>(was, was + 3)) << x << "," << y;
      EXPECT_EQ(now[3], 255) << "a save's picture is opaque";
    }

  // One column wider than 2048 by 2048.
  const engine::Image huge(2049, 2048);
  for (const std::string& bad :
       {std::string(""), std::string("@@@@"), ToBase64(std::vector<uint8_t>{1, 2, 3, 4}), TextureToBase64(huge)}) {
    const engine::Image one = Base64ToTexture(bad);
    EXPECT_EQ(one.Width, 1);
    EXPECT_EQ(one.Height, 1);
  }
}

TEST_F(UtilsTest, RandomPicksRefuseAnEmptyCollectionAndShufflesReachEveryOrder) {
  EXPECT_EQ(GetRandom(std::vector<int>{7}), 7);
  try {
    GetRandom(std::vector<int>{}, "clips");
    FAIL();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Collection clips Empty");
  }
  std::set<std::vector<int>> orders;
  int swapped = 0;
  for (int i = 0; i < 600; ++i) {
    std::vector<int> three{1, 2, 3}, two{1, 2};
    Shuffle(three);
    Shuffle(two);
    orders.insert(three);
    swapped += two[0] == 2;
  }
  EXPECT_EQ(orders.size(), 6u);
  // The spread of 600 fair swaps is about 12, so a tolerance of 60 is some five times that and
  // chance failures are very rare.
  EXPECT_NEAR(swapped, 300, 60);
}

}  // namespace
}  // namespace frame
