#include "platform/win32/win32_keys.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>

#include "support/key_press_print.h"
#include "support/key_table.h"

namespace quombel {
namespace {

// What Windows reports for each key of the table on a US layout: the
// virtual key (which for the keypad's digit keys follows NumLock), the scan
// code and the extended bit, and the layout's character for the key.
Win32Key windows_codes(std::string_view key, bool num_lock) {
  struct Codes {
    unsigned virtual_key;
    unsigned scan;
    bool extended;
    char32_t character;
    unsigned with_num_lock = 0;  // the keypad's digit keys
  };
  static const std::map<std::string_view, Codes> codes = {
      {"a", {'A', 0x1E, false, 'A'}},
      {"m", {'M', 0x32, false, 'M'}},
      {"z", {'Z', 0x2C, false, 'Z'}},
      {"1", {'1', 0x02, false, '1'}},
      {"2", {'2', 0x03, false, '2'}},
      {"minus", {VK_OEM_MINUS, 0x0C, false, '-'}},
      {"bracketleft", {VK_OEM_4, 0x1A, false, '['}},
      {"space", {VK_SPACE, 0x39, false, ' '}},
      {"Return", {VK_RETURN, 0x1C, false, '\r'}},
      {"KP_Enter", {VK_RETURN, 0x1C, true, '\r'}},
      {"Escape", {VK_ESCAPE, 0x01, false, 27}},
      {"BackSpace", {VK_BACK, 0x0E, false, 8}},
      {"Tab", {VK_TAB, 0x0F, false, 9}},
      {"F1", {VK_F1, 0x3B, false, 0}},
      {"F10", {VK_F10, 0x44, false, 0}},
      {"F11", {VK_F11, 0x57, false, 0}},
      {"F12", {VK_F12, 0x58, false, 0}},
      {"Home", {VK_HOME, 0x47, true, 0}},
      {"Up", {VK_UP, 0x48, true, 0}},
      {"Prior", {VK_PRIOR, 0x49, true, 0}},
      {"Left", {VK_LEFT, 0x4B, true, 0}},
      {"Right", {VK_RIGHT, 0x4D, true, 0}},
      {"End", {VK_END, 0x4F, true, 0}},
      {"Down", {VK_DOWN, 0x50, true, 0}},
      {"Next", {VK_NEXT, 0x51, true, 0}},
      {"Insert", {VK_INSERT, 0x52, true, 0}},
      {"Delete", {VK_DELETE, 0x53, true, 0}},
      {"KP_7", {VK_HOME, 0x47, false, 0, VK_NUMPAD7}},
      {"KP_2", {VK_DOWN, 0x50, false, 0, VK_NUMPAD2}},
      {"KP_5", {VK_CLEAR, 0x4C, false, 0, VK_NUMPAD5}},
      {"KP_0", {VK_INSERT, 0x52, false, 0, VK_NUMPAD0}},
      {"KP_Decimal", {VK_DELETE, 0x53, false, 0, VK_DECIMAL}},
      {"KP_Divide", {VK_DIVIDE, 0x35, true, '/'}},
      {"KP_Multiply", {VK_MULTIPLY, 0x37, false, '*'}},
      {"KP_Subtract", {VK_SUBTRACT, 0x4A, false, '-'}},
      {"KP_Add", {VK_ADD, 0x4E, false, '+'}},
      {"Print", {VK_SNAPSHOT, 0x37, true, 0}},
      {"Pause", {VK_PAUSE, 0x45, false, 0}},
  };
  const Codes& c = codes.at(key);
  const unsigned virtual_key = num_lock && c.with_num_lock != 0 ? c.with_num_lock : c.virtual_key;
  return Win32Key{virtual_key, c.scan, c.extended, c.character};
}

TEST(Win32Keys, GiveEveryKeyOfTheTableTheWindowsPcPress) {
  for (const KeyTableCase& c : key_table_cases()) {
    Win32Key key = windows_codes(c.key, c.modifiers.num_lock);
    // Windows names Ctrl+Pause Cancel.
    if (c.key == "Pause" && c.modifiers.ctrl) key = Win32Key{VK_CANCEL, 0x46, true, 0};
    const Win32Modifiers held{c.modifiers.shift, c.modifiers.ctrl, c.modifiers.alt, c.modifiers.alt,
                              c.modifiers.num_lock};
    const KeyDownOutcome outcome = translate_win32_key(key, held);
    EXPECT_EQ(outcome.press, c.press) << key_table_label(c);
    if (c.typed) {
      EXPECT_EQ(outcome.text, FollowingText::keep) << key_table_label(c);
    }
  }
  // With NumLock on, Windows turns the keypad round for Shift by itself and
  // hides the Shift: the keypad's 7 then comes as Home.
  const Win32Modifiers num_lock{.num_lock = true};
  EXPECT_EQ(translate_win32_key(Win32Key{VK_HOME, 0x47, false, 0}, num_lock).press,
            (KeyPress{0, 71}));
}

constexpr Win32Key kKeyA{'A', 0x1E, false, 'A'};
constexpr Win32Key kKeyQ{'Q', 0x10, false, 'Q'};
constexpr Win32Key kEnter{VK_RETURN, 0x1C, false, '\r'};
constexpr Win32Key kShiftKey{VK_SHIFT, 0x2A, false, 0};

TEST(Win32KeyReader, TakesCharactersFromTheCharacterMessagesOnly) {
  Win32KeyReader reader;
  std::deque<KeyPress> queue;
  // A typed letter, then Enter, whose own carriage return must not come twice.
  read_win32_key_down(reader, kKeyA, {}, queue);
  read_win32_character(reader, u'a', queue);
  read_win32_key_down(reader, kEnter, {}, queue);
  read_win32_character(reader, u'\r', queue);
  // Ctrl+A: the key down stands for it, not the control character after it.
  read_win32_key_down(reader, kKeyA, Win32Modifiers{false, true}, queue);
  read_win32_character(reader, 1, queue);
  // Shift down between leaves the decision of the key before it alone; a
  // character of the layout's comes through in code page 437; a character
  // outside the first plane types nothing.
  read_win32_key_down(reader, kShiftKey, Win32Modifiers{true}, queue);
  read_win32_character(reader, u'\u00e9', queue);
  read_win32_character(reader, 0xD83D, queue);
  read_win32_character(reader, 0xDE00, queue);
  EXPECT_EQ(queue, (std::deque<KeyPress>{{'a', 0}, {13, 0}, {1, 0}}));

  queue.clear();
  read_win32_key_down(reader, kKeyA, {}, queue);
  read_win32_character(reader, u'\u00e9', queue);
  EXPECT_EQ(queue, (std::deque<KeyPress>{{130, 0}}));
}

TEST(Win32KeyReader, RightAltIsAltUnlessTheLayoutTypesSomethingElse) {
  const Win32Modifiers right_alt{false, true, true, false, false};  // AltGr adds a Ctrl
  Win32KeyReader reader;
  std::deque<KeyPress> queue;
  // AltGr+Q types '@' on a German layout: the character wins.
  read_win32_key_down(reader, kKeyQ, right_alt, queue);
  read_win32_character(reader, u'@', queue);
  // The key's own character, or none before the next key, leaves Alt+Q.
  read_win32_key_down(reader, kKeyQ, right_alt, queue);
  read_win32_character(reader, u'q', queue);
  read_win32_key_down(reader, kKeyQ, right_alt, queue);
  settle_win32_keys(reader, queue);
  EXPECT_EQ(queue, (std::deque<KeyPress>{{'@', 0}, {0, 16}, {0, 16}}));
}

}  // namespace
}  // namespace quombel
