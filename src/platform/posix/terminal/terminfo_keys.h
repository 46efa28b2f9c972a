#pragma once
// What the terminal named by TERM sends for its keys, from its terminfo entry.

#include "platform/posix/terminal/terminal_keys.h"

namespace quombel {

// The cursor, editing and function keys the entry describes, and its
// Backspace byte; an empty map (Backspace 127) when there is no entry.
TerminalKeyMap terminfo_key_map(int fd);

}  // namespace quombel
