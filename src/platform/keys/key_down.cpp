#include "platform/keys/key_down.h"

#include <string_view>

#include "platform/pc_scan_codes.h"

namespace quombel {

namespace {

// The keys of the main block by their unshifted character on a US keyboard.
constexpr std::string_view kMainBlockCharacters =
    "abcdefghijklmnopqrstuvwxyz1234567890-=[]\\;',./` ";

// The cursor key a keypad digit or the point stands for with NumLock off,
// indexed by the digit, the point last; the keypad 5 has none.
constexpr std::optional<CursorKey> kKeypadCursorKeys[] = {
    CursorKey::insert, CursorKey::end,     CursorKey::down,  CursorKey::page_down,
    CursorKey::left,   std::nullopt,       CursorKey::right, CursorKey::home,
    CursorKey::up,     CursorKey::page_up, CursorKey::del};
constexpr int kKeypadPoint = 10;

KeyDownOutcome keypad_key_down(const PcKey& key, PcModifiers held, bool num_lock,
                               FollowingText text) {
  // Alt with the keypad digits composes a character code on a PC; that is not offered.
  if (held.alt) return KeyDownOutcome{std::nullopt, text};
  const bool point = key.kind == PcKeyKind::keypad_point;
  // Shift turns NumLock round for the keypad, as on a PC. With NumLock on the
  // digits come as text; Shift over NumLock off gives no text, so the key
  // down stands for its character, and any text that still comes is dropped.
  if (!held.ctrl && num_lock != held.shift) {
    if (num_lock) return KeyDownOutcome{std::nullopt, text};
    const auto character = static_cast<std::uint8_t>(point ? '.' : '0' + key.number);
    return KeyDownOutcome{KeyPress{character, 0}, FollowingText::drop};
  }
  const std::optional<CursorKey> cursor = kKeypadCursorKeys[point ? kKeypadPoint : key.number];
  if (!cursor) return KeyDownOutcome{std::nullopt, text};
  return KeyDownOutcome{cursor_key_press(*cursor, held), text};
}

// The keypad's operator keys: their Alt and Ctrl codes; plain, they type.
KeyDownOutcome keypad_operator_down(int alt_scan, int ctrl_scan, PcModifiers held,
                                    FollowingText text) {
  if (held.alt) return KeyDownOutcome{extended_press(alt_scan), text};
  if (held.ctrl) return KeyDownOutcome{extended_press(ctrl_scan), text};
  return KeyDownOutcome{std::nullopt, text};
}

}  // namespace

char main_block_key(char32_t layout_character, char us_character) {
  if (layout_character > 0 && layout_character < 128 &&
      kMainBlockCharacters.find(static_cast<char>(layout_character)) != std::string_view::npos) {
    return static_cast<char>(layout_character);
  }
  return us_character;
}

KeyDownOutcome pc_key_down(const PcKey& key, PcModifiers held, bool left_alt, bool num_lock) {
  // With Ctrl or Alt held the key down alone decides, even when it stands for
  // nothing; otherwise any text that comes is what the key typed.
  const FollowingText text = held.ctrl || held.alt ? FollowingText::drop : FollowingText::keep;
  switch (key.kind) {
    case PcKeyKind::modifier:
      return KeyDownOutcome{std::nullopt, FollowingText::unchanged};
    case PcKeyKind::function:
      return KeyDownOutcome{function_key_press(key.number, held), text};
    case PcKeyKind::cursor:
      return KeyDownOutcome{cursor_key_press(key.cursor, held), text};
    case PcKeyKind::keypad_digit:
    case PcKeyKind::keypad_point:
      return keypad_key_down(key, held, num_lock, text);
    case PcKeyKind::keypad_divide:
      return keypad_operator_down(kScanAltKeypadDivide, kScanCtrlKeypadDivide, held, text);
    case PcKeyKind::keypad_multiply:
      return keypad_operator_down(kScanAltKeypadMultiply, kScanCtrlKeypadMultiply, held, text);
    case PcKeyKind::keypad_minus:
      return keypad_operator_down(kScanAltKeypadMinus, kScanCtrlKeypadMinus, held, text);
    case PcKeyKind::keypad_plus:
      return keypad_operator_down(kScanAltKeypadPlus, kScanCtrlKeypadPlus, held, text);
    case PcKeyKind::enter:
    case PcKeyKind::keypad_enter:
      if (held.alt) {
        return KeyDownOutcome{
            extended_press(key.kind == PcKeyKind::keypad_enter ? kScanAltKeypadEnter
                                                               : kScanAltEnter),
            text};
      }
      return KeyDownOutcome{held.ctrl ? KeyPress{10, 0} : kEnterPress, text};
    case PcKeyKind::escape:
      return KeyDownOutcome{held.alt ? extended_press(kScanAltEsc) : kEscPress, text};
    case PcKeyKind::backspace:
      if (held.alt) return KeyDownOutcome{extended_press(kScanAltBackspace), text};
      return KeyDownOutcome{held.ctrl ? KeyPress{127, 0} : kBackspacePress, text};
    case PcKeyKind::tab:
      if (held.alt) return KeyDownOutcome{extended_press(kScanAltTab), text};
      if (held.ctrl) return KeyDownOutcome{extended_press(kScanCtrlTab), text};
      return KeyDownOutcome{held.shift ? kShiftTabPress : kTabPress, text};
    case PcKeyKind::print_screen:
      if (held.ctrl && !held.alt) return KeyDownOutcome{extended_press(kScanCtrlPrtSc), text};
      return KeyDownOutcome{std::nullopt, text};
    case PcKeyKind::pause:
      if (held.ctrl && !held.alt) return KeyDownOutcome{kCtrlBreakPress, text};
      return KeyDownOutcome{std::nullopt, text};
    case PcKeyKind::typing:
      break;
  }
  if (!held.ctrl && !held.alt) return KeyDownOutcome{std::nullopt, text};
  if (held.alt && !held.ctrl && !left_alt) {
    // Right Alt alone is AltGr on many layouts: the text that follows tells.
    if (key.main_block == 0) return KeyDownOutcome{std::nullopt, FollowingText::keep};
    return KeyDownOutcome{alt_char_press(key.main_block), FollowingText::decides};
  }
  if (key.main_block == 0) return KeyDownOutcome{std::nullopt, text};
  return KeyDownOutcome{held.alt ? alt_char_press(key.main_block) : ctrl_char_press(key.main_block),
                        text};
}

}  // namespace quombel
