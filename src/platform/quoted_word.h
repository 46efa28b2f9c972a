#pragma once
// A word from the command line, the environment or a file name as a
// complaint shows it, written once for the options, the desktop's
// messages and the recording's.

#include <cstddef>
#include <string>
#include <string_view>

namespace quombel {

// A word from the command line or the environment as a complaint shows it:
// between quotes (single unless told), on one line that writes only text to a
// terminal. Printable UTF-8 stays as it is; \\, the quote, \n, \r and \t stand
// for themselves; every other byte (controls, the C1 controls' UTF-8, bytes
// that are no UTF-8) is \xHH. After 60 characters the word is cut, and "..."
// follows.
inline std::string quoted_word(std::string_view word, char quote = '\'') {
  constexpr std::size_t kShownCharacters = 60;
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string shown(1, quote);
  std::size_t characters = 0;
  std::size_t at = 0;
  for (; at < word.size() && characters < kShownCharacters; ++characters) {
    const auto byte = static_cast<unsigned char>(word[at]);
    // A UTF-8 sequence's length by its first byte, 0 for a byte no sequence starts with.
    const std::size_t length = byte < 0x80                   ? 1
                               : byte >= 0xC2 && byte < 0xE0 ? 2
                               : byte >= 0xE0 && byte < 0xF0 ? 3
                               : byte >= 0xF0 && byte < 0xF5 ? 4
                                                             : 0;
    bool whole = length > 0 && at + length <= word.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      whole = (static_cast<unsigned char>(word[at + k]) & 0xC0) == 0x80;
    }
    const bool c1 = byte == 0xC2 && whole && static_cast<unsigned char>(word[at + 1]) < 0xA0;
    const bool printable = length == 1 ? byte >= 0x20 && byte != 0x7F : whole && !c1;
    if (byte == '\\' || byte == static_cast<unsigned char>(quote)) {
      shown += {'\\', static_cast<char>(byte)};
    } else if (byte == '\n' || byte == '\r' || byte == '\t') {
      shown += {'\\', byte == '\n' ? 'n' : byte == '\r' ? 'r' : 't'};
    } else if (!printable) {
      shown += {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
    } else {
      shown += word.substr(at, length);
      at += length;
      continue;
    }
    ++at;
  }
  shown += quote;
  if (at < word.size()) shown += "...";
  return shown;
}

}  // namespace quombel
