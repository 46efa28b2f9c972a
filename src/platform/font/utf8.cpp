/*
 * Decodes UTF-8 one byte at a time, with all state between bytes in the caller's Utf8Decoder. A
 * lead byte stores its payload bits and how many continuation bytes must follow; each of those
 * shifts in six more bits. The value is judged only once complete, after the decoder is reset, so
 * a refused sequence leaves nothing behind for the next byte.
 */
#include "platform/font/utf8.h"

namespace quombel {

namespace {

bool is_continuation(std::uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// The smallest code point that needs this many continuation bytes; anything
// below it is an overlong form.
char32_t smallest_for(int continuation_bytes) {
  switch (continuation_bytes) {
    case 1:
      return 0x80;
    case 2:
      return 0x800;
    default:
      return 0x10000;
  }
}

bool start_sequence(Utf8Decoder& decoder, std::uint8_t byte) {
  if ((byte & 0xE0) == 0xC0) {
    decoder = Utf8Decoder{static_cast<char32_t>(byte & 0x1F), 1, 1};
  } else if ((byte & 0xF0) == 0xE0) {
    decoder = Utf8Decoder{static_cast<char32_t>(byte & 0x0F), 2, 2};
  } else if ((byte & 0xF8) == 0xF0) {
    decoder = Utf8Decoder{static_cast<char32_t>(byte & 0x07), 3, 3};
  } else {
    return false;
  }
  return true;
}

constexpr Utf8Step kMalformed{kReplacementCharacter, false, true};

}  // namespace

Utf8Step feed_utf8(Utf8Decoder& decoder, std::uint8_t byte) {
  if (decoder.needed == 0) {
    if (byte < 0x80) return Utf8Step{static_cast<char32_t>(byte)};
    if (!start_sequence(decoder, byte)) return kMalformed;
    return Utf8Step{};
  }
  if (!is_continuation(byte)) {
    // The reset lets the same byte, fed again, be read as a start, so it cannot ask for a third
    // feed.
    decoder = Utf8Decoder{};
    return Utf8Step{kReplacementCharacter, true, true};
  }
  // For E2 82 AC partial goes 0x2, 0x82, 0x20AC.
  decoder.partial = (decoder.partial << 6) | (byte & 0x3F);
  if (--decoder.needed > 0) return Utf8Step{};
  const char32_t character = decoder.partial;
  const int length = decoder.length;
  decoder = Utf8Decoder{};
  if (character < smallest_for(length) || character > 0x10FFFF ||
      (character >= 0xD800 && character <= 0xDFFF)) {
    return kMalformed;
  }
  return Utf8Step{character};
}

}  // namespace quombel
