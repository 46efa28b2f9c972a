/*
 * Sorts a key down into a kind of PC key by trying its first-level keysym against one group after
 * another: modifiers, F1 to F12, the cursor block, the keypad's digits, then a table of single
 * keys. What no group claims counts as a typing key, and there alone the US character counts,
 * passed with the keysym's own to main_block_key. That character comes from a separate lookup by
 * evdev code, which a caller makes first. The tables are constant and nothing is kept between
 * calls.
 */
#include "platform/wayland/xkb_keys.h"

#include <linux/input-event-codes.h>

#include <optional>

namespace quombel {

namespace {

struct UsKey {
  std::uint32_t code;
  char character;
};

// The main block of a US keyboard, row by row.
constexpr UsKey kUsKeys[] = {
    {KEY_GRAVE, '`'},       {KEY_1, '1'},          {KEY_2, '2'},     {KEY_3, '3'},
    {KEY_4, '4'},           {KEY_5, '5'},          {KEY_6, '6'},     {KEY_7, '7'},
    {KEY_8, '8'},           {KEY_9, '9'},          {KEY_0, '0'},     {KEY_MINUS, '-'},
    {KEY_EQUAL, '='},       {KEY_Q, 'q'},          {KEY_W, 'w'},     {KEY_E, 'e'},
    {KEY_R, 'r'},           {KEY_T, 't'},          {KEY_Y, 'y'},     {KEY_U, 'u'},
    {KEY_I, 'i'},           {KEY_O, 'o'},          {KEY_P, 'p'},     {KEY_LEFTBRACE, '['},
    {KEY_RIGHTBRACE, ']'},  {KEY_BACKSLASH, '\\'}, {KEY_A, 'a'},     {KEY_S, 's'},
    {KEY_D, 'd'},           {KEY_F, 'f'},          {KEY_G, 'g'},     {KEY_H, 'h'},
    {KEY_J, 'j'},           {KEY_K, 'k'},          {KEY_L, 'l'},     {KEY_SEMICOLON, ';'},
    {KEY_APOSTROPHE, '\''}, {KEY_Z, 'z'},          {KEY_X, 'x'},     {KEY_C, 'c'},
    {KEY_V, 'v'},           {KEY_B, 'b'},          {KEY_N, 'n'},     {KEY_M, 'm'},
    {KEY_COMMA, ','},       {KEY_DOT, '.'},        {KEY_SLASH, '/'}, {KEY_SPACE, ' '},
    {KEY_102ND, '\\'},
};

// The first range takes in Caps Lock, Control, Alt and Super between its ends, the second the ISO
// level and group shifts such as AltGr. ISO_Left_Tab lies past the second range, so it still
// reaches kNamedKeys as a tab.
bool is_modifier(xkb_keysym_t sym) {
  return (sym >= XKB_KEY_Shift_L && sym <= XKB_KEY_Hyper_R) ||
         (sym >= XKB_KEY_ISO_Lock && sym <= XKB_KEY_ISO_Last_Group_Lock) ||
         sym == XKB_KEY_Mode_switch || sym == XKB_KEY_Num_Lock || sym == XKB_KEY_Scroll_Lock ||
         sym == XKB_KEY_Multi_key;
}

// The keypad's cursor keys have KP_ keysyms of their own, so they get nullopt here and go on to
// keypad_digit.
std::optional<CursorKey> grey_cursor_key(xkb_keysym_t sym) {
  switch (sym) {
    case XKB_KEY_Home:
      return CursorKey::home;
    case XKB_KEY_Up:
      return CursorKey::up;
    case XKB_KEY_Prior:
      return CursorKey::page_up;
    case XKB_KEY_Left:
      return CursorKey::left;
    case XKB_KEY_Right:
      return CursorKey::right;
    case XKB_KEY_End:
      return CursorKey::end;
    case XKB_KEY_Down:
      return CursorKey::down;
    case XKB_KEY_Next:
      return CursorKey::page_down;
    case XKB_KEY_Insert:
      return CursorKey::insert;
    case XKB_KEY_Delete:
      return CursorKey::del;
    default:
      return std::nullopt;
  }
}

// The keypad's digit keys by either of their keysyms, the digit's or the
// cursor key's it stands for with NumLock off: 0 to 9, or -1.
int keypad_digit(xkb_keysym_t sym) {
  if (sym >= XKB_KEY_KP_0 && sym <= XKB_KEY_KP_9) return static_cast<int>(sym - XKB_KEY_KP_0);
  // The index is the digit, so the order must stay: KP_Home stands at 7, and gives 7 just as KP_7
  // does.
  constexpr xkb_keysym_t kCursorForms[] = {
      XKB_KEY_KP_Insert, XKB_KEY_KP_End,   XKB_KEY_KP_Down, XKB_KEY_KP_Next, XKB_KEY_KP_Left,
      XKB_KEY_KP_Begin,  XKB_KEY_KP_Right, XKB_KEY_KP_Home, XKB_KEY_KP_Up,   XKB_KEY_KP_Prior};
  for (int digit = 0; digit < 10; ++digit) {
    if (kCursorForms[digit] == sym) return digit;
  }
  return -1;
}

struct NamedKey {
  xkb_keysym_t sym;
  PcKeyKind kind;
};
// Keysyms that one key gives under different layouts or locks share a kind. No keysym appears
// twice, so the order of the rows is free.
constexpr NamedKey kNamedKeys[] = {
    {XKB_KEY_KP_Decimal, PcKeyKind::keypad_point},
    {XKB_KEY_KP_Delete, PcKeyKind::keypad_point},
    {XKB_KEY_KP_Separator, PcKeyKind::keypad_point},
    {XKB_KEY_KP_Divide, PcKeyKind::keypad_divide},
    {XKB_KEY_KP_Multiply, PcKeyKind::keypad_multiply},
    {XKB_KEY_KP_Subtract, PcKeyKind::keypad_minus},
    {XKB_KEY_KP_Add, PcKeyKind::keypad_plus},
    {XKB_KEY_Return, PcKeyKind::enter},
    {XKB_KEY_KP_Enter, PcKeyKind::keypad_enter},
    {XKB_KEY_Escape, PcKeyKind::escape},
    {XKB_KEY_BackSpace, PcKeyKind::backspace},
    {XKB_KEY_Tab, PcKeyKind::tab},
    {XKB_KEY_ISO_Left_Tab, PcKeyKind::tab},
    {XKB_KEY_Print, PcKeyKind::print_screen},
    {XKB_KEY_Sys_Req, PcKeyKind::print_screen},
    {XKB_KEY_Pause, PcKeyKind::pause},
    {XKB_KEY_Break, PcKeyKind::pause},
};

}  // namespace

// Takes the raw evdev code, not xkb's keycode, which is 8 higher: Q is 16 here, and its keycode 24
// would find 'o'.
char us_character_at(std::uint32_t evdev_code) {
  for (const UsKey& key : kUsKeys) {
    if (key.code == evdev_code) return key.character;
  }
  return 0;
}

PcKey pc_key_of(xkb_keysym_t first_level, char us_character) {
  if (is_modifier(first_level)) return PcKey{PcKeyKind::modifier};
  if (first_level >= XKB_KEY_F1 && first_level <= XKB_KEY_F12) {
    return PcKey{PcKeyKind::function, 1 + static_cast<int>(first_level - XKB_KEY_F1)};
  }
  if (const std::optional<CursorKey> key = grey_cursor_key(first_level)) {
    return PcKey{PcKeyKind::cursor, 0, *key};
  }
  // The test is for 0 or more because 0 is a digit itself; -1 means no match.
  if (const int digit = keypad_digit(first_level); digit >= 0) {
    return PcKey{PcKeyKind::keypad_digit, digit};
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.sym == first_level) return PcKey{named.kind};
  }
  // F13 and other unlisted keysyms end here too, with 0 as their character where xkbcommon knows
  // none. On a French layout the key at the US Q passes 'a' and 'q'.
  PcKey key{PcKeyKind::typing};
  key.main_block = main_block_key(xkb_keysym_to_utf32(first_level), us_character);
  return key;
}

}  // namespace quombel
