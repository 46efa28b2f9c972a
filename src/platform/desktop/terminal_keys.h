#pragma once
// The bytes a terminal sends for keys, as PC key presses: plain bytes are
// characters (UTF-8 becomes code page 437), escape sequences are the cursor,
// editing and function keys with their Shift, Ctrl and Alt forms, and ESC
// before a key is Alt with that key. A lone ESC is only known once no more
// bytes follow it for a moment; the caller times that and then flushes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/utf8_cp437.h"
#include "platform/platform.h"

namespace quombel {

struct KeySequence {
  std::string bytes;
  KeyPress press;
};

// What the terminal is known to send. Sequences named here are matched
// first; the common xterm and vt forms are understood in any case.
struct TerminalKeyMap {
  std::vector<KeySequence> sequences;
  std::uint8_t backspace = 127;  // the byte the Backspace key sends
};

struct TerminalKeyParser {
  std::string pending;  // an escape sequence begun, not yet complete
  Utf8Decoder utf8;
};

// How long a lone ESC waits for the rest of a sequence.
inline constexpr int kEscapeWaitMilliseconds = 25;

// Feeds bytes as they arrive and queues the presses they complete.
void feed_terminal_bytes(TerminalKeyParser& parser, const TerminalKeyMap& map,
                         std::string_view bytes, std::vector<KeyPress>& out);

// Whether the parser holds the start of an escape sequence.
bool terminal_keys_pending(const TerminalKeyParser& parser);

// Takes what the parser holds as complete: ESC alone is Esc, ESC and one
// more byte is Alt with that key; a longer unfinished sequence is dropped.
void flush_terminal_keys(TerminalKeyParser& parser, const TerminalKeyMap& map,
                         std::vector<KeyPress>& out);

// The sequences of the usual terminals that the xterm and vt forms do not
// cover (the Linux console's F1 to F5).
std::vector<KeySequence> fallback_key_sequences();

}  // namespace quombel
