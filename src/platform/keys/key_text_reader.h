#pragma once
// A keyboard's key downs and the text events that may follow them, in the
// order they come, as presses (see key_down.h for what a key down stands for).

#include <deque>
#include <optional>
#include <string_view>

#include "platform/keys/key_down.h"
#include "platform/platform.h"

namespace quombel {

struct KeyTextReader {
  bool drop_text = false;  // the last key down stood for its key itself
  // A right-Alt press waiting for its text, and the character that confirms it.
  std::optional<KeyPress> right_alt_press;
  char32_t right_alt_key = 0;
};

// Queues what a key down stands for. own_character is what the key types
// unshifted on the layout, which confirms a right-Alt press when its text is
// that character in either case.
void read_key_down(KeyTextReader& reader, const KeyDownOutcome& outcome, char32_t own_character,
                   std::deque<KeyPress>& queue);

// Queues the code page 437 characters of a text event (UTF-8) that the key
// down before it leaves to the text.
void read_key_text(KeyTextReader& reader, std::string_view text, std::deque<KeyPress>& queue);

// Ends a batch of events, and comes before a key up: a right-Alt press that
// no text has decided stands. A key's text comes in the same batch as the key.
void settle_key_text(KeyTextReader& reader, std::deque<KeyPress>& queue);

}  // namespace quombel
