#pragma once
// The one UTF-8 decoder: typed text from the window and the terminal, and the
// Unicode table of a console font, all go through it byte by byte.

#include <cstdint>
#include <optional>

namespace quombel {

// What is known of a multi-byte character between two of its bytes.
struct Utf8Decoder {
  char32_t partial = 0;
  int needed = 0;  // continuation bytes still to come
  int length = 0;  // continuation bytes of the whole sequence
};

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One byte fed: the character it completes, if any. A malformed sequence
// (a byte that cannot start one, a stray continuation, an overlong form, a
// surrogate, a code point past U+10FFFF) completes as U+FFFD with malformed
// set. A byte that cuts a sequence short ends that sequence so and must then
// be fed again on its own (feed_again).
struct Utf8Step {
  std::optional<char32_t> character;
  bool feed_again = false;
  bool malformed = false;
};
Utf8Step feed_utf8(Utf8Decoder& decoder, std::uint8_t byte);

// One byte fed, and each character it completes handed to keep, in order: a
// byte that cuts a sequence short is fed again on its own, after the U+FFFD
// that ends the sequence.
template <typename Keep>
void feed_utf8_byte(Utf8Decoder& decoder, std::uint8_t byte, Keep&& keep) {
  const Utf8Step step = feed_utf8(decoder, byte);
  if (step.character) keep(*step.character);
  if (!step.feed_again) return;
  if (const std::optional<char32_t> own = feed_utf8(decoder, byte).character) keep(*own);
}

}  // namespace quombel
