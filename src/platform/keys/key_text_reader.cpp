#include "platform/keys/key_text_reader.h"

#include <cstdint>

#include "platform/font/utf8.h"
#include "platform/font/utf8_cp437.h"

namespace quombel {

namespace {

void push_text(std::string_view text, std::deque<KeyPress>& queue) {
  for (const std::uint8_t code : cp437_from_utf8(text)) queue.push_back(KeyPress{code, 0});
}

// Whether a text is the character the key types by itself (in either case),
// which is what a right Alt that is plain Alt leaves it.
bool is_keys_own_text(std::string_view text, char32_t key) {
  Utf8Decoder decoder;
  std::optional<char32_t> character;
  bool more = false;
  for (const char c : text) {
    feed_utf8_byte(decoder, static_cast<std::uint8_t>(c), [&](char32_t decoded) {
      more = more || character.has_value();
      character = decoded;
    });
  }
  if (!character || more || decoder.needed != 0) return false;
  char32_t own = *character;
  if (own >= 'A' && own <= 'Z') own = own - 'A' + 'a';
  return own == key;
}

}  // namespace

void settle_key_text(KeyTextReader& reader, std::deque<KeyPress>& queue) {
  if (!reader.right_alt_press) return;
  queue.push_back(*reader.right_alt_press);
  reader.right_alt_press.reset();
}

void read_key_text(KeyTextReader& reader, std::string_view text, std::deque<KeyPress>& queue) {
  if (reader.right_alt_press) {
    if (is_keys_own_text(text, reader.right_alt_key)) {
      settle_key_text(reader, queue);
    } else {
      reader.right_alt_press.reset();  // AltGr: the layout's character it is
      push_text(text, queue);
    }
    reader.drop_text = true;  // the rest of this key's text, if any
    return;
  }
  if (!reader.drop_text) push_text(text, queue);
}

void read_key_down(KeyTextReader& reader, const KeyDownOutcome& outcome, char32_t own_character,
                   std::deque<KeyPress>& queue) {
  settle_key_text(reader, queue);  // no text came for the key before
  if (outcome.text == FollowingText::decides) {
    reader.right_alt_press = outcome.press;
    reader.right_alt_key = own_character;
    reader.drop_text = false;
    return;
  }
  if (outcome.press) queue.push_back(*outcome.press);
  if (outcome.text != FollowingText::unchanged) {
    reader.drop_text = outcome.text == FollowingText::drop;
  }
}

}  // namespace quombel
