/*
 * Decodes UTF-8 one byte at a time and maps the characters to code page 437. The state between
 * bytes lives in the caller's Utf8Decoder, so a character may be split across reads. Malformed
 * input becomes U+FFFD, and a caller must honour feed_again or it loses the byte that cut a
 * sequence short.
 */
#include "platform/desktop/utf8_cp437.h"

#include "platform/font/cp437_unicode.h"

namespace quombel {

namespace {

// Continuation bytes have the form 10xxxxxx, 0x80 to 0xBF.
bool is_continuation(std::uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// The smallest code point that needs this many continuation bytes; anything
// below it is an overlong form.
char32_t smallest_for(int continuation_bytes) {
  // For example, C0 AF decodes to 0x2F with one continuation byte; that is below 0x80, so it is
  // refused.
  switch (continuation_bytes) {
    case 1:
      return 0x80;
    case 2:
      return 0x800;
    default:
      return 0x10000;
  }
}

// Keeps the payload bits of a lead byte. A stray continuation byte or F8 to FF gives false and
// leaves the decoder as it was.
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

}  // namespace

Utf8Step feed_utf8(Utf8Decoder& decoder, std::uint8_t byte) {
  if (decoder.needed == 0) {
    if (byte < 0x80) return Utf8Step{static_cast<char32_t>(byte), false};
    if (!start_sequence(decoder, byte)) return Utf8Step{kReplacementCharacter, false};
    return Utf8Step{};
  }
  if (!is_continuation(byte)) {
    // The reset comes first, so the same byte fed again is read as a new start: E2 then 41 gives
    // U+FFFD, then 'A'.
    decoder = Utf8Decoder{};
    return Utf8Step{kReplacementCharacter, true};
  }
  // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
  decoder.partial = (decoder.partial << 6) | (byte & 0x3F);
  if (--decoder.needed > 0) return Utf8Step{};
  const char32_t character = decoder.partial;
  const int length = decoder.length;
  decoder = Utf8Decoder{};
  if (character < smallest_for(length) || character > 0x10FFFF ||
      (character >= 0xD800 && character <= 0xDFFF)) {
    return Utf8Step{kReplacementCharacter, false};
  }
  return Utf8Step{character, false};
}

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
  auto keep = [&out](std::optional<char32_t> character) {
    if (!character) return;
    if (const std::optional<std::uint8_t> code = cp437_from_unicode(*character)) {
      out.push_back(*code);
    }
  };
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    const Utf8Step step = feed_utf8(decoder, byte);
    keep(step.character);
    // One repeat is enough: the decoder was just reset, and an idle decoder never asks for the
    // byte again.
    if (step.feed_again) keep(feed_utf8(decoder, byte).character);
  }
  return out;  // a sequence cut off at the end is dropped
}

}  // namespace quombel
