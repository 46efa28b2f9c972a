#pragma once
// The window's key messages as PC key presses: Windows' virtual-key and scan
// codes named as the keys of a PC keyboard, and its key and character
// messages read as every keyboard's are (platform/keys).

#include <deque>

#include "platform/keys/key_down.h"
#include "platform/keys/key_text_reader.h"
#include "platform/platform.h"

namespace quombel {

// One key down as Windows reports it. layout_character is the character the
// layout puts on the key, unshifted (MapVirtualKey's answer), 0 for none.
struct Win32Key {
  unsigned virtual_key = 0;
  unsigned scan = 0;
  bool extended = false;
  char32_t layout_character = 0;
};

struct Win32Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool left_alt = false;  // with alt: whether the left Alt key is the one held
  bool num_lock = false;
};

// The key downs name the PC key by its scan code, so that the keypad is the
// keypad whatever NumLock makes of its virtual keys.
KeyDownOutcome translate_win32_key(const Win32Key& key, const Win32Modifiers& modifiers);

// The key and character messages of the window, in the order they come. A
// character comes as UTF-16 units, a surrogate pair as two messages.
struct Win32KeyReader {
  KeyTextReader text;
  char16_t high_surrogate = 0;
};

void read_win32_key_down(Win32KeyReader& reader, const Win32Key& key,
                         const Win32Modifiers& modifiers, std::deque<KeyPress>& queue);
void read_win32_character(Win32KeyReader& reader, char16_t unit, std::deque<KeyPress>& queue);
// A key up, or the end of a batch of messages: a right-Alt press that no
// character has decided stands.
void settle_win32_keys(Win32KeyReader& reader, std::deque<KeyPress>& queue);

}  // namespace quombel
