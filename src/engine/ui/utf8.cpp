/*
 * Steps through UTF-8 by lead and continuation bytes, so that byte offsets can move by whole
 * characters.
 */
#include "engine/ui/utf8.h"

namespace engine {

std::u32string DecodeUtf8(std::string_view text, std::vector<size_t>* starts) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t start = i;
    const auto lead = static_cast<unsigned char>(text[i++]);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    char32_t c = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    bool broken = extra < 0;
    for (int k = 0; k < extra && !broken; ++k) {
      // The byte that breaks a sequence is not consumed, so it begins the next character: E4
      // followed by A gives U+FFFD and then A.
      if (i >= text.size() || (static_cast<unsigned char>(text[i]) >> 6) != 2) {
        broken = true;
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    out.push_back(broken || c > 0x10FFFF ? U'\uFFFD' : c);
    if (starts) starts->push_back(start);
  }
  return out;
}

size_t PreviousCharacter(std::string_view text, size_t byte) {
  if (byte == 0) return 0;
  // After a one-byte and a two-byte character, byte 3 steps back over the continuation at 2 and
  // gives 1.
  size_t at = std::min(byte, text.size()) - 1;
  while (at > 0 && (static_cast<unsigned char>(text[at]) >> 6) == 2) --at;
  return at;
}

}  // namespace engine
