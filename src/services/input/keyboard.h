#pragma once
// The keyboard reader for the line editor, and inkey, which looks at the
// keyboard without waiting. Presses stay queued in the platform until taken.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "services/services.h"

namespace quombel {

enum class KeyKind { character, edit_command, function_key, other_extended };

struct KeyEvent {
  KeyKind kind = KeyKind::character;
  std::uint8_t code = 0;  // character, command code, or F-key number 1..12
  std::uint8_t scan = 0;  // scan code of an extended key, else 0
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// What the reader makes of one press; nullopt for an extended key whose scan
// code the reader does not know (such a press is dropped).
std::optional<KeyEvent> key_event_of(KeyPress press);

// Whether a press is waiting; never waits. An unknown extended key at the
// head of the queue is dropped and answers false for this call.
bool poll_key(Services& services);

// Waits for the next known press and takes it.
KeyEvent read_key(Services& services);

// "" when no key is waiting, one character for a character key, 0 and the scan
// code for an extended key; Ctrl+Break is skipped. With standard input not the
// console: its next byte, waiting for it, and end_program at its end.
std::string inkey(Services& services);

// Blocks until a press is waiting (or, with standard input not the console,
// returns at once: inkey reads it). For loops that would otherwise spin on inkey.
void wait_for_key(Services& services);

// Sleeps until deadline, ending early when a press that inkey would report is
// waiting (it is left queued). Presses inkey would skip, Ctrl+Break and unknown
// extended keys, are dropped meanwhile, so that they cannot cut the sleep short.
// Acts on a closed window or a termination signal.
void sleep_until_key(Services& services, MonotonicTime deadline);

// The next byte of standard input when it is not the console, -1 at its end.
// Acts on a closed window or a termination signal while it waits.
int read_input_byte(Services& services);

}  // namespace quombel
