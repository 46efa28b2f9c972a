#pragma once
// Typed text arrives as UTF-8, from the window and from the terminal alike;
// the program reads code page 437 characters.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font/utf8.h"

namespace quombel {

// The code page 437 code of a typed character: the printable characters
// 32 to 126 and 128 to 255, and a few look-alikes (Greek beta for the sharp
// s, mu for micro, the ohm sign for omega). The symbols code page 437 shows
// at the control codes are left out, since as codes they would read as
// control keys (a typed heart would be Ctrl+C).
std::optional<std::uint8_t> cp437_from_unicode(char32_t character);

// Decodes text and keeps, in order, what code page 437 has.
std::vector<std::uint8_t> cp437_from_utf8(std::string_view text);

// Given text (an option's value, a page address's) in code page 437: control
// codes are kept as they are, for the answers' check to refuse.
std::string cp437_text(std::string_view utf8);

}  // namespace quombel
