#pragma once

// Text packed for save files: UTF-8 compressed as GZip, then written as Base64 (standard alphabet, padded, one line),
// so that any GZip and Base64 tool reads it back.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace frame {

// Nothing unpacks to more than this; a larger result counts as bad input.
inline constexpr size_t kMaxUnpackedBytes = 16 * 1024 * 1024;

std::string ToBase64(std::span<const uint8_t> bytes);
// Empty when the text is not Base64 (line breaks and spaces are skipped).
std::optional<std::vector<uint8_t>> FromBase64(std::string_view text);

std::string CompressJson(std::string_view json);
// The empty text, with the warning "NON VALID BASE64 ENCODE", when the text is not Base64, not GZip, or unpacks to
// more than kMaxUnpackedBytes. A leading byte-order mark is dropped.
std::string DecompressJson(std::string_view compressedJson);

}  // namespace frame
