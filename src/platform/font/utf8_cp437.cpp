#include "platform/font/utf8_cp437.h"

#include "platform/font/cp437_unicode.h"

namespace quombel {

std::optional<std::uint8_t> cp437_from_unicode(char32_t character) {
  if (character >= 0x20 && character <= 0x7E) return static_cast<std::uint8_t>(character);
  switch (character) {
    case 0x03B2:  // Greek small beta
      return 0xE1;
    case 0x03BC:  // Greek small mu
      return 0xE6;
    case 0x2126:  // ohm sign
      return 0xEA;
    default:
      break;
  }
  for (std::size_t code = 0x80; code <= 0xFF; ++code) {
    if (kCp437Unicode[code] == character) return static_cast<std::uint8_t>(code);
  }
  return std::nullopt;
}

std::vector<std::uint8_t> cp437_from_utf8(std::string_view text) {
  std::vector<std::uint8_t> out;
  Utf8Decoder decoder;
  for (const char c : text) {
    feed_utf8_byte(decoder, static_cast<std::uint8_t>(c), [&out](char32_t character) {
      if (const std::optional<std::uint8_t> code = cp437_from_unicode(character)) {
        out.push_back(*code);
      }
    });
  }
  return out;  // a sequence cut off at the end is dropped
}

}  // namespace quombel
