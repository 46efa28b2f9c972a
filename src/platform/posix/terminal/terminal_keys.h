#pragma once
// The bytes a terminal sends for keys, as PC key presses, one byte at a time:
// plain bytes are characters (UTF-8 becomes code page 437), and a complete
// escape sequence goes to the table in terminal_sequences.h; ESC before a
// byte or before a key's whole sequence is Alt with that key. A lone ESC is
// only known once no more bytes follow it for a moment; the caller times that
// and then flushes.
// What the terminal sends that is no key is dropped whole: unknown or overlong
// control sequences, mouse reports, and the strings begun by ESC ], ESC P,
// ESC _ and ESC ^ (up to BEL or ESC \, or until the bytes pause).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font/utf8_cp437.h"
#include "platform/platform.h"
#include "platform/posix/terminal/terminal_sequences.h"

namespace quombel {

// What the terminal is known to send. Sequences named here are matched
// first; the common xterm and vt forms are understood in any case. DEL and
// ^H are Backspace whatever the terminal says: the byte its description
// names is often not the one the terminal in use sends.
struct TerminalKeyMap {
  std::vector<KeySequence> sequences;
  std::uint8_t backspace = 127;  // the byte the Backspace key sends, by its description
  std::uint8_t erase = 0;        // the erase character it was set to, 0 for none
};

// What the bytes being dropped belong to.
enum class Dropping {
  nothing,
  control_sequence,  // an overlong one, up to its final byte
  control_string,    // up to BEL or ESC backslash
  string_escape,     // an ESC in a string: a backslash ends the string
  mouse_report,      // the three bytes after ESC [ M
};

struct TerminalKeyParser {
  std::string pending;  // an escape sequence begun, not yet complete
  Utf8Decoder utf8;
  Dropping dropping = Dropping::nothing;
  int report_left = 0;  // bytes of a mouse report still to come
};

// How long a lone ESC waits for the rest of a sequence.
inline constexpr int kEscapeWaitMilliseconds = 25;

// Feeds bytes as they arrive and queues the presses they complete.
void feed_terminal_bytes(TerminalKeyParser& parser, const TerminalKeyMap& map,
                         std::string_view bytes, std::vector<KeyPress>& out);

// Whether the parser holds the start of an escape sequence, or is in the
// middle of something it drops.
bool terminal_keys_pending(const TerminalKeyParser& parser);

// Takes what the parser holds as complete: ESC alone is Esc, ESC and one
// more byte is Alt with that key (ESC ESC is Alt+Esc); a longer unfinished
// sequence is dropped, and so is the rest of whatever was being dropped.
void flush_terminal_keys(TerminalKeyParser& parser, const TerminalKeyMap& map,
                         std::vector<KeyPress>& out);

}  // namespace quombel
