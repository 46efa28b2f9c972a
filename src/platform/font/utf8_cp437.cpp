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

// Control codes never stand inside a UTF-8 sequence, so the text between
// them converts alone.
std::string cp437_text(std::string_view utf8) {
  std::string text;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= utf8.size(); ++i) {
    const bool control = i < utf8.size() && (static_cast<unsigned char>(utf8[i]) < 32 ||
                                             static_cast<unsigned char>(utf8[i]) == 127);
    if (!control && i < utf8.size()) continue;
    for (const std::uint8_t code : cp437_from_utf8(utf8.substr(start, i - start))) {
      text.push_back(static_cast<char>(code));
    }
    if (control) text.push_back(utf8[i]);
    start = i + 1;
  }
  return text;
}

}  // namespace quombel
