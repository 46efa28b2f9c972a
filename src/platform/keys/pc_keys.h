#pragma once
// The codes a PC keyboard gives for its keys and their Shift, Ctrl and Alt
// forms, shared by the window's and the terminal's key translations.
//
// Character keys carry scan code 0 here: text events do not say which key
// made them, and a reader never looks at the scan code of a character key.

#include <cstdint>
#include <optional>

#include "platform/pc_scan_codes.h"
#include "platform/platform.h"

namespace quombel {

struct PcModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The cursor and editing keys, grey or on the keypad: both give the same codes.
enum class CursorKey { home, up, page_up, left, right, end, down, page_down, insert, del };

// An extended key: character code 0 and the key's scan code.
constexpr KeyPress extended_press(int scan) {
  return KeyPress{0, static_cast<std::uint8_t>(scan)};
}

inline constexpr KeyPress kEscPress{27, 0};
inline constexpr KeyPress kEnterPress{13, 0};
inline constexpr KeyPress kBackspacePress{8, 0};
inline constexpr KeyPress kTabPress{9, 0};
inline constexpr KeyPress kShiftTabPress{0, kScanShiftTab};
inline constexpr KeyPress kCtrlBreakPress{0, 0};

// F1 to F12 (number 1 to 12); nothing for another number. Alt wins over
// Ctrl, and Ctrl over Shift, as on a PC.
std::optional<KeyPress> function_key_press(int number, PcModifiers modifiers);

// A cursor key; Shift gives the plain code.
KeyPress cursor_key_press(CursorKey key, PcModifiers modifiers);

// Alt with a key of the main block, the key named by its unshifted character
// on a US keyboard ('a', '1', '-', '[', ...): the extended code, or nothing
// for a key that has none.
std::optional<KeyPress> alt_char_press(char key);

// Ctrl with a key of the main block, named likewise: Ctrl+letter gives 1 to
// 26, Ctrl+2 the extended code 3, and a few punctuation keys their control
// characters; nothing for the others.
std::optional<KeyPress> ctrl_char_press(char key);

}  // namespace quombel
