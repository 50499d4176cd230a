/*
 * Packs text by deflating it into a GZip stream and spelling the bytes in Base64, and unpacks it
 * by the reverse path. Bad input on the way back travels as an empty optional up to
 * DecompressJson, which turns it into a warning and empty text, while a failure to pack throws.
 * Each zlib stream lives within one call.
 */
#include "frame/utils/text_packing.h"

#include <zlib.h>

#include <array>

#include "engine/core/log.h"

namespace frame {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// zlib's window bits for a GZip wrapper rather than its own.
constexpr int kGzipWindow = 15 + 16;

int ValueOf(char c) {
  const size_t at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::optional<std::vector<uint8_t>> Gunzip(std::span<const uint8_t> packed) {
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindow) != Z_OK) return std::nullopt;
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  std::vector<uint8_t> out;
  std::array<uint8_t, 64 * 1024> chunk{};
  int status = Z_OK;
  // Each pass unpacks at most one 64 KiB chunk; Z_OK means that the stream has not ended yet.
  while (status == Z_OK) {
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
    // Checked after each chunk, so a small input that swells is stopped soon after the limit. It
    // also overrides a stream that has just ended.
    if (out.size() > kMaxUnpackedBytes) status = Z_MEM_ERROR;
    // Input used up with room left in the chunk means the stream was cut short. A full chunk may
    // still have output waiting, so that case goes round again.
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_DATA_ERROR;
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace

std::string ToBase64(std::span<const uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    // Missing bytes count as zero bits. The single byte 77 gives the values 19 and 16, then two
    // padding signs: "TQ==".
    const uint32_t group = bytes[i] << 16 | (left > 1 ? bytes[i + 1] << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
    text += kAlphabet[group >> 18 & 63];
    text += kAlphabet[group >> 12 & 63];
    text += left > 1 ? kAlphabet[group >> 6 & 63] : '=';
    text += left > 2 ? kAlphabet[group & 63] : '=';
  }
  return text;
}

std::optional<std::vector<uint8_t>> FromBase64(std::string_view text) {
  std::vector<uint8_t> bytes;
  uint32_t group = 0;
  int count = 0, padding = 0;
  for (const char c : text) {
    if (c == '\n' || c == '\r' || c == ' ' || c == '\t') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    const int value = ValueOf(c);
    // Padding may only stand at the end, so a letter after it is refused.
    if (value < 0 || padding > 0) return std::nullopt;
    group = group << 6 | static_cast<uint32_t>(value);
    if (++count == 4) {
      bytes.push_back(static_cast<uint8_t>(group >> 16));
      bytes.push_back(static_cast<uint8_t>(group >> 8));
      bytes.push_back(static_cast<uint8_t>(group));
      group = 0;
      count = 0;
    }
  }
  // One leftover sign carries 6 bits, too few for a byte. Padding must complete the last four, so
  // "TQ" alone is refused.
  if (count == 1 || (count + padding) % 4 != 0 || padding > 2) return std::nullopt;
  // Two signs hold 12 bits, of which the low 4 are filler: "TQ" is 19 * 64 + 16 = 1232, and 1232
  // >> 4 is 77.
  if (count == 2) bytes.push_back(static_cast<uint8_t>(group >> 4));
  if (count == 3) {
    bytes.push_back(static_cast<uint8_t>(group >> 10));
    bytes.push_back(static_cast<uint8_t>(group >> 2));
  }
  return bytes;
}

std::string CompressJson(std::string_view json) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("GZip could not start");
  }
  // deflateBound makes room for the whole result, because deflate is called just once and has to
  // finish in that call.
  std::vector<uint8_t> packed(deflateBound(&stream, static_cast<uLong>(json.size())) + 32);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(json.data()));
  stream.avail_in = static_cast<uInt>(json.size());
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  const int status = deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  // Frees the stream before the status is tested, as the throw would otherwise skip it.
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("GZip could not pack the text");
  return ToBase64(packed);
}

std::string DecompressJson(std::string_view compressedJson) {
  const std::optional<std::vector<uint8_t>> packed = FromBase64(compressedJson);
  const std::optional<std::vector<uint8_t>> text = packed ? Gunzip(*packed) : std::nullopt;
  // Packed empty text also comes back empty; only the warning tells the two apart.
  if (!text) {
    engine::LogWarning("NON VALID BASE64 ENCODE");
    return {};
  }
  std::string json(text->begin(), text->end());
  if (json.starts_with("\xEF\xBB\xBF")) json.erase(0, 3);
  return json;
}

}  // namespace frame
