/*
 * Works out the code a PC keyboard would report for a key and its modifiers, from small tables and
 * runs of consecutive scan codes. Nothing here keeps state: the caller names a key, and the answer
 * is either a character with scan code 0 or an extended press built by extended_press. A key
 * without a code gives nothing, except that cursor_key_press has an answer for each CursorKey.
 */
#include "platform/keys/pc_keys.h"

#include <cstdint>
#include <string_view>

namespace quombel {

namespace {

struct CursorCodes {
  int plain;
  int ctrl;
  int alt;
};

// Indexed by CursorKey.
constexpr CursorCodes kCursorCodes[] = {
    {71, 119, 151},  // home
    {72, 141, 152},  // up
    {73, 132, 153},  // page_up
    {75, 115, 155},  // left
    {77, 116, 157},  // right
    {79, 117, 159},  // end
    {80, 145, 160},  // down
    {81, 118, 161},  // page_down
    {82, 146, 162},  // insert
    {83, 147, 163},  // del
};

// The letter rows of a US keyboard, with the scan code of each row's first key.
struct LetterRow {
  std::string_view keys;
  int first_scan;
};
constexpr LetterRow kLetterRows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};

// Expects lower case, which alt_char_press sees to. Codes run on along a row, so 's', at index 1
// of the second row, gives 30 + 1 = 31.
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
    const int base = modifiers.alt ? 104 : modifiers.ctrl ? 94 : modifiers.shift ? 84 : 59;
    return extended_press(base + number - 1);
  }
  if (number == 11 || number == 12) {
    // These two do not follow on from F10 (68 when plain) but have pairs of their own: Ctrl+F12
    // gives 137 + 12 - 11 = 138.
    const int base = modifiers.alt ? 139 : modifiers.ctrl ? 137 : modifiers.shift ? 135 : 133;
    return extended_press(base + number - 11);
  }
  return std::nullopt;
}

KeyPress cursor_key_press(CursorKey key, PcModifiers modifiers) {
  // The enumerator's value is the index, so reordering CursorKey without the table would give
  // another key's codes.
  const CursorCodes& codes = kCursorCodes[static_cast<int>(key)];
  return extended_press(modifiers.alt ? codes.alt : modifiers.ctrl ? codes.ctrl : codes.plain);
}

std::optional<KeyPress> alt_char_press(char key) {
  if (key >= 'A' && key <= 'Z') key = static_cast<char>(key - 'A' + 'a');
  if (const std::optional<int> scan = letter_scan(key)) return extended_press(*scan);
  constexpr std::string_view kNumberRow = "1234567890-=";
  // The position counts from the '1' key: '1' gives 120, '0' gives 129 and '=' gives 131.
  if (const std::size_t at = kNumberRow.find(key); at != std::string_view::npos) {
    return extended_press(120 + static_cast<int>(at));
  }
  switch (key) {
    case '[':
      return extended_press(26);
    case ']':
      return extended_press(27);
    case ';':
      return extended_press(39);
    case '\'':
      return extended_press(40);
    case '`':
      return extended_press(41);
    case '\\':
      return extended_press(43);
    case ',':
      return extended_press(51);
    case '.':
      return extended_press(52);
    case '/':
      return extended_press(53);
    case ' ':
      return KeyPress{' ', 0};
    default:
      return std::nullopt;
  }
}

std::optional<KeyPress> ctrl_char_press(char key) {
  if (key >= 'A' && key <= 'Z') key = static_cast<char>(key - 'A' + 'a');
  if (key >= 'a' && key <= 'z') return KeyPress{static_cast<std::uint8_t>(key - 'a' + 1), 0};
  switch (key) {
    case '2':
      // This 3 is a scan code beside character 0, so it stays distinct from Ctrl+C, which is
      // character 3.
      return extended_press(3);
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
      return std::nullopt;
  }
}

}  // namespace quombel
