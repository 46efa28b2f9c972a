/*
 * Two tables check how a key is named as a PC key, with plain values and no keyboard or
 * compositor. The first gives pc_key_of a first-level keysym and the US character of the key's
 * place, and checks the kind, number, cursor key and main-block character it answers. The second
 * checks the US character that us_character_at finds for an evdev code. In both, a character of 0
 * stands for none.
 */
#include "platform/wayland/xkb_keys.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

namespace quombel {
namespace {

struct KeyCase {
  xkb_keysym_t first_level;
  char us_character;
  PcKeyKind kind;
  int number;
  // Compared only in rows of kind cursor; the others hold home as a filler. The number, by
  // contrast, is compared in each row and must be 0 where the key has none.
  CursorKey cursor;
  // A Latin letter of the layout wins over the place: q at US A gives 'q'. A Cyrillic letter, a
  // dead key or an accented letter falls back to the place, so eacute at US 2 gives '2'.
  char main_block;
};

// Every layout puts the same keysym on the keys that do not type; the
// keypad's digits are named by either of their levels, as a virtual keyboard
// may give only one.
TEST(XkbKeys, KeysymsNamedAsPcKeys) {
  using K = PcKeyKind;
  const CursorKey home = CursorKey::home;
  const KeyCase cases[] = {
      {XKB_KEY_Shift_L, 0, K::modifier, 0, home, 0},
      {XKB_KEY_ISO_Level3_Shift, 0, K::modifier, 0, home, 0},
      {XKB_KEY_Num_Lock, 0, K::modifier, 0, home, 0},
      {XKB_KEY_Caps_Lock, 0, K::modifier, 0, home, 0},
      {XKB_KEY_Multi_key, 0, K::modifier, 0, home, 0},
      {XKB_KEY_F1, 0, K::function, 1, home, 0},
      {XKB_KEY_F12, 0, K::function, 12, home, 0},
      {XKB_KEY_Up, 0, K::cursor, 0, CursorKey::up, 0},
      {XKB_KEY_Next, 0, K::cursor, 0, CursorKey::page_down, 0},
      {XKB_KEY_Delete, 0, K::cursor, 0, CursorKey::del, 0},
      {XKB_KEY_KP_End, 0, K::keypad_digit, 1, home, 0},
      {XKB_KEY_KP_3, 0, K::keypad_digit, 3, home, 0},
      {XKB_KEY_KP_Insert, 0, K::keypad_digit, 0, home, 0},
      {XKB_KEY_KP_Begin, 0, K::keypad_digit, 5, home, 0},
      {XKB_KEY_KP_Prior, 0, K::keypad_digit, 9, home, 0},
      {XKB_KEY_KP_Delete, 0, K::keypad_point, 0, home, 0},
      {XKB_KEY_KP_Decimal, 0, K::keypad_point, 0, home, 0},
      {XKB_KEY_KP_Divide, 0, K::keypad_divide, 0, home, 0},
      {XKB_KEY_KP_Add, 0, K::keypad_plus, 0, home, 0},
      {XKB_KEY_KP_Enter, 0, K::keypad_enter, 0, home, 0},
      {XKB_KEY_Return, 0, K::enter, 0, home, 0},
      {XKB_KEY_ISO_Left_Tab, 0, K::tab, 0, home, 0},
      {XKB_KEY_Print, 0, K::print_screen, 0, home, 0},
      {XKB_KEY_Pause, 0, K::pause, 0, home, 0},
      {XKB_KEY_a, 'a', K::typing, 0, home, 'a'},
      {XKB_KEY_q, 'a', K::typing, 0, home, 'q'},            // French: the layout's Q at US A
      {XKB_KEY_Cyrillic_ef, 'a', K::typing, 0, home, 'a'},  // Russian: the place's
      {XKB_KEY_dead_circumflex, '[', K::typing, 0, home, '['},
      {XKB_KEY_eacute, '2', K::typing, 0, home, '2'},
      {XKB_KEY_NoSymbol, 0, K::typing, 0, home, 0},
  };
  for (const KeyCase& c : cases) {
    const PcKey key = pc_key_of(c.first_level, c.us_character);
    EXPECT_EQ(key.kind, c.kind) << std::hex << c.first_level;
    EXPECT_EQ(key.number, c.number) << std::hex << c.first_level;
    if (c.kind == K::cursor) {
      EXPECT_EQ(key.cursor, c.cursor) << std::hex << c.first_level;
    }
    EXPECT_EQ(key.main_block, c.main_block) << std::hex << c.first_level;
  }
}

// The codes are the kernel's, not XKB keycodes, which are 8 higher. Two keys may share a
// character, as KEY_BACKSLASH and KEY_102ND do, and KEY_KP1 gives 0 although it can type a digit.
TEST(XkbKeys, UsCharactersByEvdevCode) {
  const std::pair<std::uint32_t, char> cases[] = {
      {KEY_A, 'a'},     {KEY_Q, 'q'},           {KEY_1, '1'},      {KEY_0, '0'},
      {KEY_GRAVE, '`'}, {KEY_BACKSLASH, '\\'},  {KEY_102ND, '\\'}, {KEY_SPACE, ' '},
      {KEY_SLASH, '/'}, {KEY_APOSTROPHE, '\''}, {KEY_F1, 0},       {KEY_KP1, 0},
      {KEY_ENTER, 0},   {KEY_LEFTSHIFT, 0},
  };
  for (const auto& [code, character] : cases) {
    EXPECT_EQ(us_character_at(code), character) << code;
  }
}

}  // namespace
}  // namespace quombel
