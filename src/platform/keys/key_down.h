#pragma once
// A key down of any keyboard as a PC key press. The key is named by what it
// is on a PC keyboard, not by what a layout makes it type; the text that may
// follow the key down names the character, so that layouts, AltGr and dead
// keys work, and the key down gives the control characters and the extended
// keys.

#include <optional>

#include "platform/keys/pc_keys.h"
#include "platform/platform.h"

namespace quombel {

enum class PcKeyKind {
  typing,    // a key of the main block, or another key that types
  modifier,  // Shift, Ctrl, Alt, AltGr, the system keys and the locks
  function,
  cursor,  // a grey cursor or editing key
  keypad_digit,
  keypad_point,
  keypad_divide,
  keypad_multiply,
  keypad_minus,
  keypad_plus,
  enter,
  keypad_enter,
  escape,
  backspace,
  tab,
  print_screen,
  pause,
};

struct PcKey {
  PcKeyKind kind = PcKeyKind::typing;
  int number = 0;                      // a function key's, 1 to 12; a keypad digit's, 0 to 9
  CursorKey cursor = CursorKey::home;  // a grey cursor key's
  char main_block = 0;                 // a typing key's, see main_block_key; 0 for none
};

// The key of the main block that Ctrl and Alt combine with, by its unshifted
// character on a US keyboard: the one the layout names (the character the
// key types unshifted), when a US keyboard has it, so that Ctrl+A is the key
// marked A on any Latin layout; else the key at that place on a US keyboard
// (us_character, 0 for none), so that Cyrillic or Greek layouts still have
// Ctrl+letters.
char main_block_key(char32_t layout_character, char us_character);

// What to do with the text that follows a key down.
enum class FollowingText {
  keep,       // it carries the character of the key
  drop,       // the key down already stood for the key (Alt+A, Ctrl+1, ...)
  decides,    // right Alt with a typing key, which is AltGr on many layouts: the
              // key's own character confirms the press, another one replaces it
  unchanged,  // a modifier key: it leaves the decision of the key before it alone
};

struct KeyDownOutcome {
  std::optional<KeyPress> press;
  FollowingText text = FollowingText::keep;
};

// One key down with the modifiers held; left_alt says whether the left Alt is
// among them (right Alt alone may be AltGr), num_lock whether NumLock is on.
KeyDownOutcome pc_key_down(const PcKey& key, PcModifiers held, bool left_alt, bool num_lock);

}  // namespace quombel
