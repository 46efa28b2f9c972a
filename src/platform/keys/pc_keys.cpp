/*
 * Turns a key and the modifiers held with it into a PC key press, by table lookup or by an offset
 * from the first scan code of a run of keys. pc_key_down chooses the function from the kind of key
 * and passes on the result. No state is kept between calls, and an empty result means the
 * combination stands for no press.
 */
#include "platform/keys/pc_keys.h"

#include <cstdint>
#include <string_view>

#include "platform/pc_scan_codes.h"

namespace quombel {

namespace {

struct CursorCodes {
  int plain;
  int ctrl;
  int alt;
};

// Indexed by CursorKey.
constexpr CursorCodes kCursorCodes[] = {
    {kScanHome, kScanCtrlHome, kScanAltHome},    {kScanUp, kScanCtrlUp, kScanAltUp},
    {kScanPgUp, kScanCtrlPgUp, kScanAltPgUp},    {kScanLeft, kScanCtrlLeft, kScanAltLeft},
    {kScanRight, kScanCtrlRight, kScanAltRight}, {kScanEnd, kScanCtrlEnd, kScanAltEnd},
    {kScanDown, kScanCtrlDown, kScanAltDown},    {kScanPgDn, kScanCtrlPgDn, kScanAltPgDn},
    {kScanIns, kScanCtrlIns, kScanAltIns},       {kScanDel, kScanCtrlDel, kScanAltDel},
};

// The letter rows of a US keyboard, with the scan code of each row's first key.
struct LetterRow {
  std::string_view keys;
  int first_scan;
};
// Adding a key's place to first_scan works only while the codes along a row are consecutive: 'd',
// at place 2 of its row, gives kScanAltA + 2.
constexpr LetterRow kLetterRows[] = {
    {"qwertyuiop", kScanAltQ}, {"asdfghjkl", kScanAltA}, {"zxcvbnm", kScanAltZ}};

// Finds lower-case letters only, so alt_char_press folds the case first.
std::optional<int> letter_scan(char letter) {
  for (const LetterRow& row : kLetterRows) {
    const std::size_t at = row.keys.find(letter);
    if (at != std::string_view::npos) return row.first_scan + static_cast<int>(at);
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyPress> function_key_press(int number, PcModifiers modifiers) {
  if (number >= 1 && number <= 10) {
    // With several modifiers held, Alt wins over Ctrl and Ctrl over Shift.
    const int base = modifiers.alt     ? kScanAltF1
                     : modifiers.ctrl  ? kScanCtrlF1
                     : modifiers.shift ? kScanShiftF1
                                       : kScanF1;
    return extended_press(base + number - 1);
  }
  // F11 and F12 count from bases of their own: Shift+F12 is kScanShiftF11 + 1.
  if (number == 11 || number == 12) {
    const int base = modifiers.alt     ? kScanAltF11
                     : modifiers.ctrl  ? kScanCtrlF11
                     : modifiers.shift ? kScanShiftF11
                                       : kScanF11;
    return extended_press(base + number - 11);
  }
  return std::nullopt;
}

KeyPress cursor_key_press(CursorKey key, PcModifiers modifiers) {
  // The key indexes the table unchecked, so a new CursorKey needs its row at the same place. Shift
  // alone gives the plain code.
  const CursorCodes& codes = kCursorCodes[static_cast<int>(key)];
  return extended_press(modifiers.alt ? codes.alt : modifiers.ctrl ? codes.ctrl : codes.plain);
}

std::optional<KeyPress> alt_char_press(char key) {
  if (key >= 'A' && key <= 'Z') key = static_cast<char>(key - 'A' + 'a');
  if (const std::optional<int> scan = letter_scan(key)) return extended_press(*scan);
  constexpr std::string_view kNumberRow = "1234567890-=";
  // '0' comes after '9' here, as on the keyboard, so it gives kScanAlt1 + 9.
  if (const std::size_t at = kNumberRow.find(key); at != std::string_view::npos) {
    return extended_press(kScanAlt1 + static_cast<int>(at));
  }
  switch (key) {
    case '[':
      return extended_press(kScanAltLeftBracket);
    case ']':
      return extended_press(kScanAltRightBracket);
    case ';':
      return extended_press(kScanAltSemicolon);
    case '\'':
      return extended_press(kScanAltQuote);
    case '`':
      return extended_press(kScanAltBackquote);
    case '\\':
      return extended_press(kScanAltBackslash);
    case ',':
      return extended_press(kScanAltComma);
    case '.':
      return extended_press(kScanAltPeriod);
    case '/':
      return extended_press(kScanAltSlash);
    case ' ':
      // Alt+Space stays the plain character, not an extended press.
      return KeyPress{' ', 0};
    default:
      return std::nullopt;
  }
}

std::optional<KeyPress> ctrl_char_press(char key) {
  if (key >= 'A' && key <= 'Z') key = static_cast<char>(key - 'A' + 'a');
  // Letters become 1 to 26: 'c' gives 3. The cases for '[', '\\', ']', '6' and '-' carry on from
  // 27 to 31.
  if (key >= 'a' && key <= 'z') return KeyPress{static_cast<std::uint8_t>(key - 'a' + 1), 0};
  switch (key) {
    case '2':
      return extended_press(kScanCtrl2);
    case '[':
      return KeyPress{27, 0};
    case '\\':
      return KeyPress{28, 0};
    case ']':
      return KeyPress{29, 0};
    case '6':
      return KeyPress{30, 0};
    case '-':
      return KeyPress{31, 0};
    case ' ':
      return KeyPress{' ', 0};
    default:
      // Other keys, such as '1', give no press, and pc_key_down has their text dropped too.
      return std::nullopt;
  }
}

}  // namespace quombel
