#pragma once
// What a complete terminal key sequence means, as a PC key press: the xterm,
// vt and rxvt control sequences (ESC [ ... and ESC O ...) for the cursor,
// editing and function keys with their Shift, Ctrl and Alt forms, and ESC
// before a byte or a key's sequence as Alt with a key. Pure tables; the byte
// stream around them, which finds where a sequence begins and ends, is
// terminal_keys.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace quombel {

struct KeySequence {
  std::string bytes;
  KeyPress press;
};

// A whole control sequence, ESC, '[' or 'O', parameters and a final byte:
// its key, or nothing for a sequence that is no key of ours.
std::optional<KeyPress> control_sequence_key(std::string_view sequence);

// ESC before a byte: Alt with the key that typed the byte, or nothing.
std::optional<KeyPress> alt_for_byte(std::uint8_t byte);

// ESC before a key's whole sequence: the press that key gives with Alt, from
// the press it gives without, for the cursor, editing and function keys and
// Shift+Tab (Alt wins over Ctrl and Shift, as on a PC); nothing for others.
std::optional<KeyPress> alt_form(KeyPress press);

// The sequences of the usual terminals that the xterm and vt forms do not
// cover (the Linux console's F1 to F5).
std::vector<KeySequence> fallback_key_sequences();

}  // namespace quombel
