#pragma once
// Typed text arrives as UTF-8, from the window and from the terminal alike;
// the program reads code page 437 characters.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quombel {

// What is known of a multi-byte character between two of its bytes.
struct Utf8Decoder {
  char32_t partial = 0;
  int needed = 0;  // continuation bytes still to come
  int length = 0;  // continuation bytes of the whole sequence
};

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One byte fed: the character it completes, if any (U+FFFD for a malformed
// sequence). A byte that cuts a sequence short ends that sequence as U+FFFD
// and must then be fed again on its own (feed_again).
struct Utf8Step {
  std::optional<char32_t> character;
  bool feed_again = false;
};
Utf8Step feed_utf8(Utf8Decoder& decoder, std::uint8_t byte);

// The code page 437 code of a typed character: the printable characters
// 32 to 126 and 128 to 255, and a few look-alikes (Greek beta for the sharp
// s, mu for micro, the ohm sign for omega). The symbols code page 437 shows
// at the control codes are left out, since as codes they would read as
// control keys (a typed heart would be Ctrl+C).
std::optional<std::uint8_t> cp437_from_unicode(char32_t character);

// Decodes text and keeps, in order, what code page 437 has.
std::vector<std::uint8_t> cp437_from_utf8(std::string_view text);

}  // namespace quombel
